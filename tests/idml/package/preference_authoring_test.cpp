#include "idml/package/preference_authoring.h"

#include <gtest/gtest.h>

#include "idml/package/new_document/new_document_preference_defaults.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/xml_node_text.h"
#include "tests/idml/package/zip/zip_test_util.h"

namespace {

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Preferences "
    "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"19.0\">";

struct Prefs {
    idml::PackageScene package;
    int part = -1;

    // `body` follows the preferences start tag; empty `body` leaves the part out.
    explicit Prefs(const std::string& body, bool with_part = true) {
        std::vector<std::pair<std::string, std::string>> parts{
            {"designmap.xml", qv::test::zipfx::designmap_xml()},
            {"Stories/Story_u1a.xml", qv::test::zipfx::story_xml("u1a", "x")}};
        if (with_part) parts.emplace_back("Resources/Preferences.xml", body);
        EXPECT_TRUE(package.load(qv::test::zipfx::package_bytes(parts)).ok);
        part = package.part_index("Resources/Preferences.xml");
    }
    std::string text() { return package.part(part)->document.root.to_xml(); }
};

// The default text as authored: without the leading tab, which the separator stands for.
std::string authored(const std::string& name) { return idml::default_preference_xml(name).substr(1); }

}  // namespace

TEST(PreferenceAuthoring, InsertsAtItsCanonicalPlaceAndUndoes) {
    struct Case {
        const char* name;
        std::string body;
        std::string expected;
    };
    const std::string tail = "\n</idPkg:Preferences>\n";
    const std::vector<Case> cases{
        {"FootnoteOption",
         kHead + "\n\t<TextDefault />\n\t<DictionaryPreference />\n\t<TextWrapPreference />" + tail,
         kHead + "\n\t<TextDefault />\n\t<DictionaryPreference />\n\t" + authored("FootnoteOption") +
             "\n\t<TextWrapPreference />" + tail},
        {"CjkGridPreference", kHead + "\n\t<ButtonPreference Name=\"\" />\n\t<Unlisted />" + tail,
         kHead + "\n\t<ButtonPreference Name=\"\" />\n\t<Unlisted />\n\t" +
             authored("CjkGridPreference") + tail},
        // The separator is the whitespace before the first element.
        {"ButtonPreference", kHead + "\r\n  <PrintPreference />" + tail,
         kHead + "\r\n  " + authored("ButtonPreference") + "\r\n  <PrintPreference />" + tail},
        {"ChapterNumberPreference", kHead + "</idPkg:Preferences>\n",
         kHead + "\n\t" + authored("ChapterNumberPreference") + "</idPkg:Preferences>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs p(c.body);
        const std::string before_bytes = p.package.serialize().bytes;
        idml::PackageTransaction t = p.package.begin("Author");
        const idml::PreferenceAuthoring r = idml::author_preference(p.package, t, c.name);
        EXPECT_TRUE(r.present);
        EXPECT_TRUE(r.authored);
        EXPECT_EQ(r.part, p.part);
        EXPECT_EQ(r.message, "");
        const svgscene::Node* node = p.package.find_node(p.part, r.node);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->name, c.name);
        ASSERT_TRUE(p.package.commit(t));
        EXPECT_EQ(p.text(), c.expected);
        ASSERT_TRUE(p.package.undo());
        EXPECT_EQ(p.text(), c.body);
        EXPECT_TRUE(p.package.serialize().bytes == before_bytes);
    }
}

TEST(PreferenceAuthoring, AnExistingElementAnywhereBelowIsReturnedUnchanged) {
    Prefs p(kHead + "\n\t<Group>\n\t\t<PrintPreference Copies=\"2\" />\n\t</Group>\n</idPkg:Preferences>\n");
    idml::PackageTransaction t = p.package.begin("Author");
    const idml::PreferenceAuthoring r = idml::author_preference(p.package, t, "PrintPreference");
    EXPECT_TRUE(r.present);
    EXPECT_FALSE(r.authored);
    ASSERT_NE(p.package.find_node(p.part, r.node), nullptr);
    EXPECT_EQ(p.package.find_node(p.part, r.node)->attr("Copies"), "2");
    EXPECT_FALSE(p.package.commit(t));  // nothing was changed
}

TEST(PreferenceAuthoring, RefusalsSayWhy) {
    const std::string usual = kHead + "\n\t<TextDefault />\n</idPkg:Preferences>\n";
    struct Case {
        std::string body;
        bool with_part;
        const char* name;
        bool open;
        int part;  // -1, or 1 for "the part was found"
        std::string message;
    };
    const std::vector<Case> cases{
        {usual, true, "", true, -1, "idml: a document preference was asked for without a name"},
        {usual, true, "FootnoteOption", false, -1,
         "idml: <FootnoteOption> cannot be created outside an open transaction"},
        {usual, false, "FootnoteOption", true, -1,
         "idml: this document has no Resources/Preferences.xml, so <FootnoteOption> cannot be "
         "created"},
        {"<?xml version=\"1.0\"?>\n", true, "FootnoteOption", true, -1,
         "idml: this document has no Resources/Preferences.xml, so <FootnoteOption> cannot be "
         "created"},
        {usual, true, "GridPreference", true, 1,
         "idml: this build has not measured what InDesign writes into a new document for "
         "<GridPreference>, so it will not invent it"},
        {kHead.substr(0, kHead.size() - 1) + "/>\n", true, "FootnoteOption", true, 1,
         "idml: <FootnoteOption> cannot be created: this document's preferences carry no "
         "children"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Prefs p(c.body, c.with_part);
        idml::PackageTransaction t = p.package.begin("Author");
        if (!c.open) t.rollback();
        const idml::PreferenceAuthoring r = idml::author_preference(p.package, t, c.name);
        EXPECT_FALSE(r.present);
        EXPECT_FALSE(r.authored);
        EXPECT_EQ(r.node, 0u);
        EXPECT_EQ(r.part == -1, c.part == -1);
        EXPECT_EQ(r.message, c.message);
        if (c.open) {
            EXPECT_FALSE(p.package.commit(t));
        }
    }
}

TEST(PreferenceAuthoring, DetachedElementsCarryNoIds) {
    const svgscene::Node n = idml::parse_detached_element("<!-- c -->\n<a x=\"1\"><b><c/></b>t</a><d/>");
    EXPECT_EQ(n.name, "a");
    EXPECT_EQ(n.to_xml(), "<a x=\"1\"><b><c/></b>t</a>");
    std::vector<const svgscene::Node*> stack{&n};
    while (!stack.empty()) {
        const svgscene::Node* x = stack.back();
        stack.pop_back();
        EXPECT_EQ(x->nid, 0u);
        for (const auto& c : x->children) stack.push_back(&c);
    }
    const svgscene::Node none = idml::parse_detached_element("just text");
    EXPECT_TRUE(none.name.empty());
    EXPECT_TRUE(none.children.empty());
}

TEST(PreferenceAuthoring, WhitespaceTextNodes) {
    const std::vector<std::pair<std::string, bool>> texts{
        {"", true}, {" \t\r\n", true}, {"\n\t x", false}, {"\xc2\xa0", false}};
    for (const auto& [text, whitespace] : texts)
        EXPECT_EQ(idml::is_whitespace_text(idml::make_text_node(text)), whitespace) << text;
    svgscene::Node element;
    EXPECT_FALSE(idml::is_whitespace_text(element));
    EXPECT_EQ(idml::make_text_node("\n\t").nid, 0u);
}
