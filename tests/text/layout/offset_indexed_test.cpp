// The offset-indexed lists of a story layout: link spans and points through a real pass over
// generated stories, the chrome of conditions, hidden text, notes and changes, the merging of
// change spans over hand-made runs, the Id reading of page references, the chrome signature and
// the copy; and testdokument's variables, links and destinations through a real layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "idml/model/story_text.h"
#include "tests/idml/model/model_test_package.h"
#include "tests/support/temp_dir.h"
#include "text/layout/offset_indexed.h"
#include "text/layout/story_layout_driver.h"

namespace fx = qv::test::modelfx;
using idml::proxy::StoryLayout;

namespace {

const svgscene::AreaMeasureFn kMeasure = [](const std::string& text, const svgscene::AreaFont& f) {
    return static_cast<double>(text.size()) * f.size * 0.5;
};

struct Story {
    fx::Doc doc;
    StoryLayout layout;
    Story(const std::string& body, const std::string& designmap_extra = "")
        : doc([&] {
              auto parts = fx::with(
                  "Spreads/Spread_sa.xml",
                  fx::spread_part("sa", fx::page("pa1", 0) + "\t\t" +
                                            fx::item("TextFrame", "f0", 0, 0, 400, 400, "1 0 0 1 0 0",
                                                     "", " ParentStory=\"u1\"") + "\n"));
              parts["Stories/Story_u1.xml"] = std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                                              ">\n<Story Self=\"u1\"><ParagraphStyleRange>" + body +
                                              "</ParagraphStyleRange></Story>\n</idPkg:Story>\n";
              parts["designmap.xml"] = fx::designmap(designmap_extra);
              return parts;
          }()) {
        layout = idml::proxy::layout_story(*doc.model, doc.model->story_by_self("u1"), kMeasure,
                                           true, nullptr);
    }
    std::uint64_t id(const std::string& self) { return doc.id_of(self); }
};

std::string csr(const std::string& inner, const std::string& attrs = "") {
    return "<CharacterStyleRange" + attrs + ">" + inner + "</CharacterStyleRange>";
}
std::string content(const std::string& text) { return "<Content>" + text + "</Content>"; }

TEST(OffsetIndexed, LinkSpansPointsAndPageReferencesInStoryOrder) {
    Story s(csr(content("ab")) +
            "<HyperlinkTextSource Self=\"hA\">" + csr(content("cd"), " PointSize=\"9\"") +
            csr("<ParagraphDestination Self=\"pd\"/>" + content("ef"), " PointSize=\"10\"") +
            "</HyperlinkTextSource><CrossReferenceSource Self=\"xB\">" + csr(content("gh")) +
            "</CrossReferenceSource>" +
            csr("<PageReference Self=\"pr1\" Id=\"abc\" ReferencedTopic=\"t1\"/>"
                "<PageReference Self=\"pr2\" Id=\" -12x\"/>" + content("ij") +
                "<HyperlinkTextDestination Self=\"d1\"/>"));
    const StoryLayout& l = s.layout;
    ASSERT_TRUE(l.composed);
    EXPECT_EQ(l.text, "abcdefghij");
    EXPECT_EQ(l.link_source_count, 2u);
    EXPECT_EQ(l.destination_count, 2u);
    EXPECT_EQ(l.page_reference_count, 2u);
    // The span of hA closes after the point inside it was recorded; sorting puts it first.
    struct Want {
        std::int32_t kind;
        const char* self;
        const char* element;
        std::uint64_t start, end;
    };
    const Want want[] = {{0, "hA", "HyperlinkTextSource", 2, 6},
                         {1, "pd", "ParagraphDestination", 4, 4},
                         {0, "xB", "CrossReferenceSource", 6, 8},
                         {1, "d1", "HyperlinkTextDestination", 10, 10}};
    ASSERT_EQ(l.markers.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.markers[i].kind, want[i].kind);
        EXPECT_EQ(l.markers[i].self, want[i].self);
        EXPECT_EQ(l.markers[i].element, want[i].element);
        EXPECT_EQ(l.markers[i].node, s.id(want[i].self));
        EXPECT_EQ(l.markers[i].start, want[i].start);
        EXPECT_EQ(l.markers[i].end, want[i].end);
    }
    // Two references at one offset keep the order they stand in.
    ASSERT_EQ(l.page_references.size(), 2u);
    EXPECT_EQ(l.page_references[0].self, "pr1");
    EXPECT_EQ(l.page_references[0].id, 0);
    EXPECT_EQ(l.page_references[0].referenced_topic, "t1");
    EXPECT_EQ(l.page_references[0].offset, 8u);
    EXPECT_EQ(l.page_references[1].self, "pr2");
    EXPECT_EQ(l.page_references[1].id, -12);
    EXPECT_EQ(l.page_references[1].offset, 8u);
}

TEST(OffsetIndexed, PageReferenceIds) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"", 0},          {"abc", 0},           {"42", 42},         {"  7 pages", 7},
        {"+3", 3},        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483647", 2147483647}, {"2147483648", 0}, {"99999999999999999999", 0},
        {"- 4", 0},       {"\t5", 5}};
    for (const auto& [text, id] : cases) EXPECT_EQ(idml::proxy::page_reference_id(text), id) << text;
}

TEST(OffsetIndexed, VariablesAndMergeFields) {
    Story s(csr(content("a") +
                "<TextVariableInstance Self=\"tv\" Name=\"N\" ResultText=\"R\" "
                "AssociatedTextVariable=\"dTV\"/>" +
                content("b") + "<DataMergeTextPlaceholder Self=\"dm\" Field=\"Price\"/>"));
    ASSERT_EQ(s.layout.text_variables.size(), 1u);
    const idml::proxy::TextVariableMark& v = s.layout.text_variables[0];
    EXPECT_EQ(v.node, s.id("tv"));
    EXPECT_EQ(v.offset, 1u);
    EXPECT_EQ(v.self, "tv");
    EXPECT_EQ(v.name, "N");
    EXPECT_EQ(v.associated_variable, "dTV");
    EXPECT_EQ(v.result_text, "R");
    ASSERT_EQ(s.layout.merge_fields.size(), 1u);
    EXPECT_EQ(s.layout.merge_fields[0].offset, 5u);  // a marker character is three bytes
    EXPECT_EQ(s.layout.merge_fields[0].field, "Price");
    EXPECT_TRUE(s.layout.markers.empty());
}

const char* kConditionsAndUsers =
    "\t<Condition Self=\"Condition/A\" Name=\"A\" IndicatorMethod=\"UseHighlight\" "
    "UnderlineIndicatorAppearance=\"Wavy\"><Properties><IndicatorColor type=\"enumeration\">Red"
    "</IndicatorColor></Properties></Condition>\n"
    "\t<Condition Self=\"Condition/H\" Name=\"H\" Visible=\"false\"/>\n"
    "\t<Condition Self=\"Condition/B\" Name=\"B\"><Properties><IndicatorColor type=\"list\">"
    "<ListItem type=\"double\">0</ListItem><ListItem type=\"double\">128</ListItem>"
    "<ListItem type=\"double\">300</ListItem></IndicatorColor></Properties></Condition>\n"
    "\t<DocumentUser Self=\"dU1\" UserName=\"Ann\"><Properties><UserColor type=\"enumeration\">"
    "Blue</UserColor></Properties></DocumentUser>\n";

TEST(OffsetIndexed, ConditionSpans) {
    const std::string a = " AppliedConditions=\"Condition/A\"";
    Story s(csr(content("a1"), a) + csr(content("a2"), a + " PointSize=\"9\"") +
                csr(content("b"), " AppliedConditions=\"Condition/B\"") +
                csr(content("h"), " AppliedConditions=\"Condition/H\"") +
                csr(content("x"), " AppliedConditions=\"Condition/H Condition/B\"") +
                csr(content("n"), " AppliedConditions=\"Nope\"") + csr(content("p")),
            kConditionsAndUsers);
    const StoryLayout& l = s.layout;
    EXPECT_EQ(l.conditional_run_count, 6u);
    struct Want {
        std::uint64_t start, end;
        const char* name;
        const char* color;
    };
    // A hidden run and one under an unknown name add nothing; "x" is recorded under its second,
    // visible condition, apart from "b" because the hidden run lies between.
    const Want want[] = {{0, 4, "A", "#ed1c24"}, {4, 5, "B", "#0080ff"}, {6, 7, "B", "#0080ff"}};
    ASSERT_EQ(l.condition_spans.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.condition_spans[i].start, want[i].start);
        EXPECT_EQ(l.condition_spans[i].end, want[i].end);
        EXPECT_EQ(l.condition_spans[i].name, want[i].name);
        EXPECT_EQ(l.condition_spans[i].color, want[i].color);
    }
    EXPECT_EQ(l.condition_spans[0].indicator_method, "UseHighlight");
    EXPECT_EQ(l.condition_spans[0].underline_appearance, "Wavy");
}

TEST(OffsetIndexed, HiddenTextNotesAndChanges) {
    const std::string psr_b = "<ParagraphStyleRange>" +
                              csr(content("q"), " AppliedConditions=\"Condition/B\"") +
                              "</ParagraphStyleRange>";
    const std::string psr = "<ParagraphStyleRange>" + csr(content("q")) + "</ParagraphStyleRange>";
    Story s(csr(content("a") + "<HiddenText Self=\"h1\">" + psr_b + "</HiddenText>" +
                "<HiddenText Self=\"h2\">" + psr + "</HiddenText>" +
                "<Note Self=\"n1\" UserName=\"Ann\" AppliedDocumentUser=\"dU1\">" + psr + "</Note>" +
                "<Change Self=\"c1\" UserName=\"Bob\" AppliedDocumentUser=\"dNobody\">" +
                content("x") + content("y") + content("z") + "</Change>" +
                "<Change Self=\"c2\" UserName=\"Cy\">" + psr + "</Change>"),
            kConditionsAndUsers);
    const StoryLayout& l = s.layout;
    EXPECT_EQ(l.hidden_text_count, 2u);
    EXPECT_EQ(l.note_count, 1u);
    EXPECT_EQ(l.change_count, 2u);
    ASSERT_EQ(l.hidden_texts.size(), 2u);
    EXPECT_EQ(l.hidden_texts[0].node, s.id("h1"));
    EXPECT_EQ(l.hidden_texts[0].offset, 1u);
    EXPECT_EQ(l.hidden_texts[1].offset, 4u);  // a marker character is three bytes
    EXPECT_EQ(l.hidden_texts[0].color, "#0080ff");
    EXPECT_EQ(l.hidden_texts[1].color, "#8c8c8c");  // its content names no condition
    EXPECT_TRUE(l.hidden_texts[1].user_name.empty());
    ASSERT_EQ(l.notes.size(), 1u);
    EXPECT_EQ(l.notes[0].offset, 7u);
    EXPECT_EQ(l.notes[0].color, "#0054a6");
    EXPECT_EQ(l.notes[0].user_name, "Ann");
    // Three content runs of one change make one span; its user is not in the table.
    ASSERT_EQ(l.change_spans.size(), 1u);
    EXPECT_EQ(l.change_spans[0].node, s.id("c1"));
    EXPECT_EQ(l.change_spans[0].start, 10u);
    EXPECT_EQ(l.change_spans[0].end, 13u);
    EXPECT_EQ(l.change_spans[0].color, "#8c8c8c");
    EXPECT_EQ(l.change_spans[0].user_name, "Bob");
    ASSERT_EQ(l.change_marks.size(), 1u);
    EXPECT_EQ(l.change_marks[0].node, s.id("c2"));
    EXPECT_EQ(l.change_marks[0].offset, 13u);
    EXPECT_EQ(l.change_marks[0].user_name, "Cy");
}

// Runs made by hand: node ids that do not resolve, a change interrupted by other text, and
// opening elements in a story whose ledger counted no links.
TEST(OffsetIndexed, HandMadeRunsAndUnresolvedElements) {
    Story s(csr(content("a")));
    StoryLayout l;
    auto run = [&l](const std::string& text, std::uint64_t change, std::uint64_t content_node) {
        idml::proxy::StoryRun r;
        r.text = text;
        r.change = change;
        r.content = content_node;
        r.opening_elements = {999};
        l.runs.push_back(r);
    };
    run("ab", 77, 1);
    run("c", 77, 2);
    run("d", 0, 3);
    run("e", 77, 4);
    l.run_starts = {0, 2, 3, 4, 5};
    idml::StoryLedger ledger;
    ledger.changes = 1;
    idml::proxy::collect_offset_indexed(*s.doc.model, s.doc.part("Stories/Story_u1.xml"), ledger, l);
    EXPECT_TRUE(l.markers.empty());
    EXPECT_TRUE(l.page_references.empty());
    ASSERT_EQ(l.change_spans.size(), 2u);
    EXPECT_EQ(l.change_spans[0].start, 0u);
    EXPECT_EQ(l.change_spans[0].end, 3u);
    EXPECT_EQ(l.change_spans[1].start, 4u);
    EXPECT_EQ(l.change_spans[1].end, 5u);
    EXPECT_EQ(l.change_spans[1].color, "#8c8c8c");
    EXPECT_TRUE(l.change_spans[1].user_name.empty());

    // With a link counted the unresolved point is still recorded, with empty strings.
    ledger.destinations = 1;
    StoryLayout again = l;
    again.change_spans.clear();
    idml::proxy::collect_offset_indexed(*s.doc.model, s.doc.part("Stories/Story_u1.xml"), ledger, again);
    ASSERT_EQ(again.markers.size(), 4u);
    EXPECT_EQ(again.markers[3].kind, 1);
    EXPECT_EQ(again.markers[3].start, 4u);
    EXPECT_TRUE(again.markers[3].self.empty());
    EXPECT_TRUE(again.markers[3].element.empty());

    // Runs without the offsets that bound them are left alone.
    StoryLayout unbounded;
    unbounded.runs = l.runs;
    idml::proxy::collect_offset_indexed(*s.doc.model, s.doc.part("Stories/Story_u1.xml"), ledger, unbounded);
    EXPECT_TRUE(unbounded.markers.empty());
    EXPECT_TRUE(unbounded.change_spans.empty());
}

TEST(OffsetIndexed, ChromeSignatureAndCopy) {
    StoryLayout a;
    a.notes.push_back({5, 10, "#000000", "Ann"});
    a.change_spans.push_back({7, 2, 4, "#111111", "Bob"});
    a.condition_spans.push_back({0, 3, "#ff0000", "UseHighlight", "Wavy", "A"});
    a.markers.push_back({0, "h", "HyperlinkTextSource", 3, 0, 2});
    StoryLayout b;
    a.copy_offset_indexed(b);
    EXPECT_EQ(b.markers.size(), 1u);
    EXPECT_EQ(a.text_chrome_signature(), b.text_chrome_signature());
    // Colours, names and the other lists do not take part.
    b.notes[0].color = "#ffffff";
    b.condition_spans[0].name = "B";
    b.markers.clear();
    EXPECT_EQ(a.text_chrome_signature(), b.text_chrome_signature());
    b.notes[0].offset = 11;  // the note moved
    EXPECT_NE(a.text_chrome_signature(), b.text_chrome_signature());
    // An entry moved from one list to the next is a different chrome.
    StoryLayout c;
    c.hidden_texts = a.notes;
    StoryLayout d;
    d.notes = a.notes;
    EXPECT_NE(c.text_chrome_signature(), d.text_chrome_signature());
    a.copy_offset_indexed(a);
    EXPECT_EQ(a.notes.size(), 1u);
}

TEST(OffsetIndexedReal, TestdokumentVariablesLinksAndDestinations) {
    const std::string dir = qv::test::real_idml_dir();
    const std::string path = dir + "/transpect__idml2xml__testdokument.idml";
    if (dir.empty() || !std::filesystem::exists(path)) GTEST_SKIP() << "no real documents";
    idml::PackageScene package;
    ASSERT_TRUE(package.load(qv::test::read_file(path)).ok);
    idml::DocModel model(&package);
    std::size_t variables = 0, sources = 0, destinations = 0;
    for (const idml::StoryModel& story : model.stories()) {
        const StoryLayout l = idml::proxy::layout_story(model, story, kMeasure, true, nullptr);
        if (!l.composed) continue;
        for (const idml::proxy::TextVariableMark& v : l.text_variables) {
            ++variables;
            EXPECT_LT(v.offset, l.text.size());
            EXPECT_EQ(l.text.substr(v.offset, 3), idml::marker_placeholder(idml::kMarkerTextVariable));
            if (v.self == "uc7f") EXPECT_EQ(v.result_text, "7");
        }
        for (const idml::proxy::StoryMarker& m : l.markers) {
            EXPECT_LE(m.start, m.end);
            EXPECT_LE(m.end, l.text.size());
            EXPECT_EQ(m.node, model.find_self(m.self).node) << m.self;
            if (m.kind == 0) {
                ++sources;
                EXPECT_LT(m.start, m.end) << m.self;
            } else {
                ++destinations;
            }
        }
    }
    EXPECT_GE(variables, 1u);
    EXPECT_GE(sources, 10u);
    EXPECT_GE(destinations, 1u);
}

}  // namespace
