// The attribute cascade: the seven levels and their sources, reading one element's attribute,
// styles that cannot be found, Based On cycles, the number reader's fallbacks, and the 78
// character attributes of every range of the real documents.
#include "text/story/attr_cascade.h"

#include <gtest/gtest.h>

#include "idml/model/story_text.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/model/model_test_package.h"
#include "tests/text/story/real_stories.h"
#include "text/story/builtin_text_defaults.h"
#include "text/story/character_attr_names.h"
#include "text/story/flat_blocks.h"
#include "text/story/story_numbers.h"
#include "text/story/story_xml.h"

namespace fx = qv::test::modelfx;
using idml::proxy::CascadeHit;

namespace {

std::string style(const std::string& tag, const std::string& self, const std::string& attrs,
                  const std::string& based_on = "", const std::string& props = "") {
    std::string inner = props;
    if (!based_on.empty()) inner += "<BasedOn type=\"object\">" + based_on + "</BasedOn>";
    return "<" + tag + " Self=\"" + self + "\" Name=\"" + self + "\"" + attrs + "><Properties>" +
           inner + "</Properties></" + tag + ">\n";
}

std::string styles_part() {
    return std::string(fx::kDecl) + "<idPkg:Styles " + fx::kNs + ">\n<RootCharacterStyleGroup>" +
           style("CharacterStyle", "CharacterStyle/CSB", " StrokeTint=\"2\" FillTint=\"2b\"") +
           style("CharacterStyle", "CharacterStyle/CS", " FillTint=\"2\"", "CharacterStyle/CSB") +
           style("CharacterStyle", "CharacterStyle/XS",
                 " FillTint=\"3\" StrokeTint=\"3\" Position=\"Superscript\"") +
           style("CharacterStyle", "CharacterStyle/CA", "", "CharacterStyle/CB") +
           style("CharacterStyle", "CharacterStyle/CB", " Ligatures=\"false\"",
                 "CharacterStyle/CA") +
           "</RootCharacterStyleGroup><RootParagraphStyleGroup>" +
           style("ParagraphStyle", "ParagraphStyle/PS",
                 " FillTint=\"5\" StrokeTint=\"5\" Position=\"Subscript\" SpaceBefore=\"5\"", "",
                 "<Leading type=\"unit\">15</Leading><TabList type=\"list\"/>") +
           style("ParagraphStyle", "ParagraphStyle/PSelf", " PointSize=\"9\"",
                 "ParagraphStyle/PSelf") +
           "</RootParagraphStyleGroup>\n</idPkg:Styles>\n";
}

std::string story_part() {
    return std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
           ">\n<Story Self=\"u1\">"
           "<ParagraphStyleRange Self=\"p\" AppliedParagraphStyle=\"ParagraphStyle/PS\" "
           "FillTint=\"4\" StrokeTint=\"4\" Position=\"OTNumerator\">"
           "<Properties><Leading type=\"unit\"> 14 </Leading></Properties>"
           "<CharacterStyleRange Self=\"c\" AppliedCharacterStyle=\"CharacterStyle/CS\" "
           "FillTint=\"1\" Capitalization=\"AllCaps\" BaselineShift=\"\">"
           "<Properties><Capitalization>SmallCaps</Capitalization>"
           "<UnderlineType type=\"object\">StrokeStyle/$ID/Solid\n  more\n</UnderlineType>"
           "</Properties><Content>a</Content></CharacterStyleRange>"
           "<CharacterStyleRange Self=\"c2\" AppliedCharacterStyle=\"CharacterStyle/Nope\">"
           "<Content>b</Content></CharacterStyleRange>"
           "<CharacterStyleRange Self=\"c3\" AppliedCharacterStyle=\"CharacterStyle/CA\">"
           "<Content>c</Content></CharacterStyleRange>"
           "</ParagraphStyleRange>"
           "<ParagraphStyleRange Self=\"p2\" AppliedParagraphStyle=\"ParagraphStyle/PSelf\">"
           "<CharacterStyleRange Self=\"c4\"><Content>d</Content></CharacterStyleRange>"
           "</ParagraphStyleRange></Story>\n</idPkg:Story>\n";
}

struct CascadeDoc : fx::Doc {
    CascadeDoc()
        : fx::Doc(fx::with(
              fx::with(fx::with("Resources/Styles.xml", styles_part()), "Stories/Story_u1.xml",
                       story_part()),
              "Resources/Preferences.xml",
              fx::preferences("<TextDefault FillTint=\"6\" StrokeTint=\"6\" Position=\"Normal\" "
                              "SpaceBefore=\"6\" Tracking=\"6\" Leading=\"6\"/>\n"))) {}
    idml::PartNodeRef ref(const std::string& self) { return model->find_self(self); }
};

}  // namespace

TEST(AttrCascade, EachLevelWinsOverTheLevelsAfterIt) {
    CascadeDoc d;
    struct Row {
        std::string name;
        bool found;
        std::string value;
        std::int32_t source;
        std::string source_name;
    };
    const Row rows[] = {
        {"FillTint", true, "1", 1, "CharacterStyleRange"},
        {"StrokeTint", true, "2", 2, "CharacterStyle/CSB"},
        {"Position", true, "Superscript", 3, "CharacterStyle/XS"},
        {"Leading", true, "14", 4, "ParagraphStyleRange"},
        {"SpaceBefore", true, "5", 5, "ParagraphStyle/PS"},
        {"Tracking", true, "6", 6, "TextDefault"},
        {"Hyphenation", true, "true", 7, "Appendix C"},
        {"Skew", false, "", 0, ""},
        // An XML attribute before a Properties child; an empty value wins like any other.
        {"Capitalization", true, "AllCaps", 1, "CharacterStyleRange"},
        {"BaselineShift", true, "", 1, "CharacterStyleRange"},
        {"UnderlineType", true, "StrokeStyle/$ID/Solid", 1, "CharacterStyleRange"},
    };
    std::vector<std::string> names;
    for (const Row& r : rows) names.push_back(r.name);
    const std::vector<CascadeHit> hits =
        idml::proxy::resolve_attrs(*d.model, d.ref("p"), d.ref("c"), names, "CharacterStyle/XS");
    ASSERT_EQ(hits.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(hits[i].found, rows[i].found);
        EXPECT_EQ(hits[i].value, rows[i].value);
        EXPECT_EQ(hits[i].source, rows[i].source);
        EXPECT_EQ(hits[i].source_name, rows[i].source_name);
    }
    EXPECT_TRUE(idml::proxy::resolve_attrs(*d.model, d.ref("p"), d.ref("c"), {}).empty());
}

TEST(AttrCascade, AbsentRangesAndMissingStylesFallThrough) {
    CascadeDoc d;
    const idml::PartNodeRef none;
    // No character range: the paragraph range, then its style, TextDefault, the table.
    CascadeHit h = idml::proxy::resolve_attr(*d.model, d.ref("p"), none, "FillTint");
    EXPECT_EQ(h.source, 4);
    h = idml::proxy::resolve_attr(*d.model, d.ref("p"), none, "SpaceBefore");
    EXPECT_EQ(h.source, 5);
    h = idml::proxy::resolve_attr(*d.model, none, none, "SpaceBefore");
    EXPECT_EQ(h.source, 6);
    // A character style that cannot be found contributes nothing.
    h = idml::proxy::resolve_attr(*d.model, d.ref("p"), d.ref("c2"), "StrokeTint");
    EXPECT_EQ(h.value, "4");
    EXPECT_EQ(h.source, 4);
    // A reference that does not resolve stands for no range.
    h = idml::proxy::resolve_attr(*d.model, {0, 999999}, {0, 999998}, "Position");
    EXPECT_EQ(h.source, 6);
}

TEST(AttrCascade, BasedOnCyclesEndWithTheValuesBeforeTheCycle) {
    CascadeDoc d;
    // CA -> CB -> CA: CB's value is found, and what no member holds falls through.
    const std::vector<CascadeHit> hits = idml::proxy::resolve_attrs(
        *d.model, d.ref("p"), d.ref("c3"), {"Ligatures", "OTFSwash", "FillTint"});
    EXPECT_EQ(hits[0].value, "false");
    EXPECT_EQ(hits[0].source, 2);
    EXPECT_EQ(hits[0].source_name, "CharacterStyle/CB");
    EXPECT_EQ(hits[1].source, 7);
    EXPECT_EQ(hits[2].source, 4);
    // A paragraph style based on itself.
    const CascadeHit size =
        idml::proxy::resolve_attr(*d.model, d.ref("p2"), d.ref("c4"), "PointSize");
    EXPECT_EQ(size.value, "9");
    EXPECT_EQ(size.source, 5);
}

TEST(AttrCascade, ParagraphPropertiesAndLocalFormatting) {
    CascadeDoc d;
    const svgscene::Node* own = idml::proxy::paragraph_property(*d.model, d.ref("p"), "Leading");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(idml::proxy::element_text(*own), " 14 ");
    const svgscene::Node* styled = idml::proxy::paragraph_property(*d.model, d.ref("p"), "TabList");
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(idml::proxy::paragraph_property(*d.model, d.ref("p2"), "TabList"), nullptr);

    const svgscene::Document doc = svgscene::parse_document(
        "<r><a AppliedParagraphStyle=\"x\" ParagraphBreakType=\"y\"><Properties>text</Properties>"
        "</a><b Tracking=\"1\"/><c><Properties><Leading/></Properties></c><d/></r>");
    const svgscene::Node* r = svgscene::Node::first_element_child(&doc.root);
    const bool expected[] = {false, true, true, false};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(idml::proxy::has_local_formatting(&r->children[i]), expected[i]) << i;
    EXPECT_FALSE(idml::proxy::has_local_formatting(nullptr));

    const std::pair<const char*, const char*> fonts[] = {
        {" $ID/Nothing ", ""}, {"$ID/", ""}, {"Nothing", ""}, {" Minion Pro\t", "Minion Pro"}};
    for (const auto& [in, out] : fonts) EXPECT_EQ(idml::proxy::font_reference_or_empty(in), out);
    EXPECT_EQ(idml::proxy::utf8_of(0x41), "A");
    EXPECT_EQ(idml::proxy::utf8_of(0x20AC), "\xE2\x82\xAC");
    EXPECT_EQ(idml::proxy::utf8_of(0x1F600), "\xF0\x9F\x98\x80");
}

TEST(AttrCascade, ReadingOneElement) {
    const svgscene::Document doc = svgscene::parse_document(
        "<r><e idPkg:Tracking=\"5\" Skew Empty=\"\"><Properties>"
        "<Skew type=\"double\">\r\n 3 \t</Skew><Empty>9</Empty>"
        "<Kind type=\"object\">\n  first\r\nsecond</Kind><Note>a\nb</Note>"
        "</Properties></e></r>");
    const svgscene::Node* e =
        svgscene::Node::first_element_child(svgscene::Node::first_element_child(&doc.root));
    struct Row {
        const char* name;
        bool found;
        const char* value;
    };
    const Row rows[] = {{"Tracking", true, "5"}, {"Skew", true, "3"},    {"Empty", true, ""},
                        {"Kind", true, "first"}, {"Note", true, "a\nb"}, {"Missing", false, ""}};
    for (const Row& r : rows) {
        const idml::proxy::ElementAttr a = idml::proxy::read_element_attr(e, r.name);
        EXPECT_EQ(a.found, r.found) << r.name;
        EXPECT_EQ(a.value, r.value) << r.name;
    }
    EXPECT_FALSE(idml::proxy::read_element_attr(nullptr, "Tracking").found);
}

TEST(AttrCascade, BuiltInTableHasEveryRowOnce) {
    EXPECT_EQ(idml::proxy::builtin_text_default_count(), 205u);
    ASSERT_NE(idml::proxy::builtin_text_default("AppliedFont"), nullptr);
    EXPECT_EQ(*idml::proxy::builtin_text_default("AppliedFont"), "Minion Pro");
    EXPECT_EQ(*idml::proxy::builtin_text_default("KentenCustomCharacter"), "");
    EXPECT_EQ(idml::proxy::builtin_text_default("appliedfont"), nullptr);
    EXPECT_EQ(idml::proxy::builtin_text_default("Position"), nullptr);
}

// Every character range of every real story answers the 78 character attributes.
TEST(AttrCascadeReal, EveryRangeResolvesTheCharacterList) {
    const std::vector<std::string>& names = idml::proxy::character_attribute_names();
    ASSERT_EQ(names.size(), 78u);
    std::size_t ranges = 0;
    const bool any = qv::test::for_each_real_story(
        [&](idml::DocModel& model, const idml::StoryModel& story, const svgscene::Node& node) {
            idml::StoryLedger ledger;
            for (const auto& block : idml::proxy::text_detail::flatten_blocks(node, ledger)) {
                for (const auto& paragraph : block.paragraphs) {
                    for (const auto& run : paragraph.runs) {
                        if (run.character_range == 0) continue;
                        ++ranges;
                        const std::vector<CascadeHit> hits = idml::proxy::resolve_attrs(
                            model, {story.part, paragraph.paragraph_range},
                            {story.part, run.character_range}, names);
                        ASSERT_EQ(hits.size(), names.size());
                        for (std::size_t i = 0; i < names.size(); ++i) {
                            const CascadeHit& h = hits[i];
                            if (!h.found) {
                                EXPECT_EQ(idml::proxy::builtin_text_default(names[i]), nullptr)
                                    << names[i];
                                EXPECT_TRUE(h.value.empty());
                                EXPECT_EQ(h.source, 0);
                                continue;
                            }
                            EXPECT_GE(h.source, 1) << names[i];
                            EXPECT_LE(h.source, 7) << names[i];
                            EXPECT_FALSE(h.source_name.empty()) << names[i];
                        }
                    }
                }
            }
        });
    if (!any) GTEST_SKIP() << "no real IDML files here";
    EXPECT_GT(ranges, 0u);
}
