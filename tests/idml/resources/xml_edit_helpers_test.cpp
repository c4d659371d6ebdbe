// XML edit helpers: byte-exact part texts after each operation (two writes in one transaction,
// undo restoring the bytes), the reading and indentation helpers, range checks and results, and
// attribute text that stays well-formed XML for every other reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/package/xml_node_text.h"
#include "idml/resources/page_op_result.h"
#include "idml/resources/xml_edit_helpers.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/package/zip/zip_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<idPkg:Preferences "
    "xmlns:idPkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" DOMVersion=\"19.0\">";
const std::string kTail = "\n</idPkg:Preferences>\n";

const std::string kBody =
    "\n\t<GuidePreference Self=\"gp\" GuidesShown=\"true\" />"
    "\n\t<Other Self=\"o\">\n\t\t<Properties>\n\t\t\t<RulerGuidesColor type=\"enumeration\">Cyan"
    "</RulerGuidesColor>\n\t\t</Properties>\n\t</Other>"
    "\n\t<Plain Self=\"p\">\n\t\t<Child Self=\"c1\"/>\n\t\t<Child Self=\"c2\"/>\n\t</Plain>"
    "\n\t<Labelled Self=\"l\">\n\t\t<Properties>\n\t\t\t<Label>x</Label>\n\t\t</Properties>\n\t</Labelled>";

const std::string kRed = "<RulerGuidesColor type=\"enumeration\">Red</RulerGuidesColor>";

struct Prefs {
    idml::PackageScene package;
    int part = -1;
    explicit Prefs(const std::string& body = kBody) {
        std::vector<std::pair<std::string, std::string>> parts{
            {"designmap.xml", qv::test::zipfx::designmap_xml()},
            {"Resources/Preferences.xml", kHead + body + kTail}};
        EXPECT_TRUE(package.load(qv::test::zipfx::package_bytes(parts)).ok);
        part = package.part_index("Resources/Preferences.xml");
    }
    std::string text() { return package.part(part)->document.root.to_xml(); }
    std::uint64_t id(const std::string& self) {
        std::uint64_t found = 0;
        package.part(part)->document.root.for_each_element([&](const svgscene::Node& n) {
            if (n.attr("Self") == self) found = n.nid;
        });
        return found;
    }
    bool set(idml::PackageTransaction& txn, const std::string& self, std::string* message = nullptr) {
        return idml::set_enum_property(package, txn, part, id(self), "RulerGuidesColor", "Red",
                                       "\n\t", message);
    }
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(XmlEditHelpers, EnumPropertyWritesByteExactlyAndUndoRestores) {
    Prefs p;
    const std::string before = p.text();
    idml::PackageTransaction txn = p.package.begin("Guides");
    // Two writes in one transaction: the self-closing element is opened, the existing
    // property is replaced in place.
    ASSERT_TRUE(p.set(txn, "gp"));
    ASSERT_TRUE(p.set(txn, "o"));
    ASSERT_TRUE(p.package.commit(txn));
    std::string expected = replaced(
        before, "<GuidePreference Self=\"gp\" GuidesShown=\"true\" />",
        "<GuidePreference Self=\"gp\" GuidesShown=\"true\">\n\t\t<Properties>\n\t\t\t" + kRed +
            "\n\t\t</Properties>\n\t</GuidePreference>");
    expected = replaced(expected, "Cyan", "Red");
    EXPECT_EQ(p.text(), expected);
    ASSERT_TRUE(p.package.undo());
    EXPECT_EQ(p.text(), before);
    ASSERT_TRUE(p.package.redo());
    EXPECT_EQ(p.text(), expected);
}

TEST(XmlEditHelpers, EnumPropertyCreatesPropertiesOrAddsToThem) {
    Prefs p;
    const std::string before = p.text();
    idml::PackageTransaction txn = p.package.begin("Guides");
    ASSERT_TRUE(p.set(txn, "p"));
    ASSERT_TRUE(p.set(txn, "l"));
    ASSERT_TRUE(p.package.commit(txn));
    std::string expected = replaced(
        before, "<Child Self=\"c2\"/>\n\t</Plain>",
        "<Child Self=\"c2\"/>\n\t\t<Properties>\n\t\t\t" + kRed + "\n\t\t</Properties>\n\t</Plain>");
    expected = replaced(expected, "<Label>x</Label>", "<Label>x</Label>\n\t\t\t" + kRed);
    EXPECT_EQ(p.text(), expected);
    ASSERT_TRUE(p.package.undo());
    EXPECT_EQ(p.text(), before);
}

TEST(XmlEditHelpers, EnumPropertyRefusesWhatItCannotAddress) {
    Prefs p;
    idml::PackageTransaction txn = p.package.begin("Guides");
    std::string message;
    EXPECT_FALSE(idml::set_enum_property(p.package, txn, p.part, 987654, "RulerGuidesColor", "Red",
                                         "\n\t", &message));
    EXPECT_EQ(message, "idml: the element is not addressable");
    EXPECT_FALSE(idml::set_enum_property(p.package, txn, p.part, 987654, "RulerGuidesColor", "Red",
                                         "\n\t", nullptr));
    // A name whose text parses into a comment, not an element.
    EXPECT_FALSE(idml::set_enum_property(p.package, txn, p.part, p.id("o"), "!--", "Red", "\n\t",
                                         &message));
    EXPECT_EQ(message, "idml: the colour could not be authored");
    EXPECT_FALSE(p.package.commit(txn));  // nothing recorded
}

TEST(XmlEditHelpers, RemovalTakesItsIndentation) {
    Prefs p;
    const std::string before = p.text();
    idml::PackageTransaction txn = p.package.begin("Remove");
    idml::remove_node_and_indent(p.package, txn, p.part, p.id("c2"));
    idml::remove_node_and_indent(p.package, txn, p.part, 987654);  // gone: nothing
    ASSERT_TRUE(p.package.commit(txn));
    EXPECT_EQ(p.text(), replaced(before, "\n\t\t<Child Self=\"c2\"/>", ""));
    ASSERT_TRUE(p.package.undo());
    EXPECT_EQ(p.text(), before);

    // The first child of its parent goes alone.
    Prefs q("\n\t<Plain Self=\"p\"><Child Self=\"c1\"/>\n\t\t<Child Self=\"c2\"/>\n\t</Plain>");
    idml::PackageTransaction t2 = q.package.begin("Remove");
    idml::remove_node_and_indent(q.package, t2, q.part, q.id("c1"));
    ASSERT_TRUE(q.package.commit(t2));
    EXPECT_NE(q.text().find("<Plain Self=\"p\">\n\t\t<Child Self=\"c2\"/>"), std::string::npos);
}

TEST(XmlEditHelpers, IndentationAndInsertionPoints) {
    auto first = [](const std::string& xml) {
        static svgscene::Document doc;
        doc = svgscene::parse_document(xml);
        return *svgscene::Node::first_element_child(&doc.root);
    };
    EXPECT_EQ(idml::child_indent(first("<Page>\n\t\t\t<Properties/>\n\t\t</Page>"), "D"), "\n\t\t\t");
    EXPECT_EQ(idml::child_indent(first("<Page><Properties/>\n\t\t</Page>"), "D"), "D");
    EXPECT_EQ(idml::child_indent(first("<Page>\n x <Properties/></Page>"), "D"), "D");
    EXPECT_EQ(idml::child_indent(first("<Page>text</Page>"), "D"), "D");
    EXPECT_EQ(idml::index_after_last_element(first("<a> <b/> <c/> </a>")), 4u);
    EXPECT_EQ(idml::index_after_last_element(first("<a> </a>")), 1u);
    EXPECT_EQ(idml::index_after_last_element(first("<a/>")), 0u);
    const svgscene::Node g = first("<G Shown=\"\" One=\"1\" Caps=\"TRUE\" x:Pre=\"true\"/>");
    EXPECT_TRUE(idml::attr_bool(g, "Shown", true));
    EXPECT_TRUE(idml::attr_bool(g, "One", false));
    EXPECT_FALSE(idml::attr_bool(g, "Caps", true));
    EXPECT_TRUE(idml::attr_bool(g, "Pre", false));
    EXPECT_TRUE(idml::attr_bool(g, "Absent", true));
    const svgscene::Node parent = first("<P>t<x:Properties n=\"1\"/><Properties n=\"2\"/></P>");
    ASSERT_NE(idml::child_named(parent, "Properties"), nullptr);
    EXPECT_EQ(idml::child_named(parent, "Properties")->attr("n"), "1");
    EXPECT_EQ(idml::child_named(parent, "None"), nullptr);
    EXPECT_TRUE(idml::is_whitespace_text(idml::make_text_node("")));
    EXPECT_FALSE(idml::is_whitespace_text(idml::make_text_node("\n\f")));
}

TEST(XmlEditHelpers, OpenedCopiesAndSnippets) {
    svgscene::Document doc = svgscene::parse_document("<Page Self=\"p1\" /><Page Self=\"p2\"></Page>");
    const svgscene::Node& closed = doc.root.children[0];
    const svgscene::Node opened = idml::clone_open_element(closed);
    EXPECT_EQ(opened.to_xml(), "<Page Self=\"p1\"></Page>");
    EXPECT_EQ(opened.nid, 0u);
    EXPECT_EQ(idml::clone_open_element(doc.root.children[1]).to_xml(), "<Page Self=\"p2\"></Page>");
    const svgscene::Node snippet =
        idml::parse_detached_element("<?xml version=\"1.0\"?><!-- c --> <A><B/></A>");
    EXPECT_EQ(snippet.name, "A");
    EXPECT_EQ(snippet.children[0].nid, 0u);
    EXPECT_TRUE(idml::parse_detached_element("just text").name.empty());
}

TEST(XmlEditHelpers, AttributeAndElementText) {
    EXPECT_EQ(idml::xml_escape_attr("a\"b<c>&'\t\n\r"),
              "a&quot;b&lt;c&gt;&amp;&apos;&#x9;&#xA;&#xD;");
    EXPECT_EQ(idml::xml_escape_attr(""), "");
    EXPECT_EQ(idml::xml_escape_attr("caf\xC3\xA9"), "caf\xC3\xA9");
    // C0 controls cannot stand in XML at all.
    EXPECT_EQ(idml::xml_escape_attr(std::string("a\x01" "b\x1F", 4)), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    EXPECT_EQ(idml::xml_attr("Self", ""), " Self=\"\"");
    EXPECT_EQ(idml::xml_attr("Orientation", "Vertical"), " Orientation=\"Vertical\"");
    EXPECT_EQ(idml::enum_element_text("RulerGuidesColor", "Cyan"),
              "<RulerGuidesColor type=\"enumeration\">Cyan</RulerGuidesColor>");
}

TEST(XmlEditHelpers, ControlCharacterInANameSavesAsWellFormedXml) {
    Prefs p;
    idml::PackageTransaction txn = p.package.begin("Add");
    svgscene::Node element =
        idml::parse_detached_element("<Named" + idml::xml_attr("Name", std::string("a\x01" "b")) + "/>");
    ASSERT_EQ(element.name, "Named");
    (void)txn.insert_node(p.part, p.id("p"), 1, std::move(element));
    ASSERT_TRUE(p.package.commit(txn));
    const idml::SerializeResult saved = p.package.serialize();
    ASSERT_TRUE(saved.ok) << saved.error;
    idml::PackageScene reopened;
    ASSERT_TRUE(reopened.load(saved.bytes).ok);
    const int part = reopened.part_index("Resources/Preferences.xml");
    const std::string text = reopened.part(part)->document.root.to_xml();
    EXPECT_NE(text.find("Name=\"a\xEF\xBF\xBD" "b\""), std::string::npos);
    qv::test::TempDir dir;
    const std::string path = dir.path() + "/Preferences.xml";
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(std::system(("xmllint --noout '" + path + "' 2>/dev/null").c_str()), 0);
}

TEST(XmlEditHelpers, ListsRangesAndResults) {
    EXPECT_TRUE(idml::is_one_of("Cyan", {"Red", "Cyan"}));
    EXPECT_FALSE(idml::is_one_of("cyan", {"Red", "Cyan"}));
    EXPECT_FALSE(idml::is_one_of("Cya", {"Cyan"}));
    EXPECT_FALSE(idml::is_one_of("", {}));
    EXPECT_EQ(idml::check_number_range(std::nullopt, 5, 4000, "x"), "");
    EXPECT_EQ(idml::check_number_range(5, 5, 4000, "x"), "");
    EXPECT_EQ(idml::check_number_range(4000, 5, 4000, "x"), "");
    EXPECT_EQ(idml::check_number_range(NAN, 5, 4000, "guide view threshold"),
              "idml: the guide view threshold must be a number");
    EXPECT_EQ(idml::check_number_range(INFINITY, 5, 4000, "x"), "idml: the x must be a number");
    EXPECT_EQ(idml::check_number_range(4500, 5, 4000, "guide view threshold"),
              "idml: the guide view threshold must be between 5 and 4000 (this document was "
              "asked for 4500)");
    EXPECT_EQ(idml::check_number_range(0.0001, 0.001, 1, "y"),
              "idml: the y must be between 0.001 and 1 (this document was asked for 0.0001)");
    const idml::PageOpResult refusal = idml::page_op_refusal("idml: no");
    EXPECT_FALSE(refusal.ok);
    EXPECT_FALSE(refusal.noop);
    EXPECT_EQ(refusal.error, "idml: no");
    EXPECT_EQ(refusal.undo_label, "");
    const idml::PageOpResult noop = idml::page_op_noop("idml: already", "Guides");
    EXPECT_FALSE(noop.ok);
    EXPECT_TRUE(noop.noop);
    EXPECT_EQ(noop.undo_label, "Guides");
    EXPECT_EQ(noop.error, "idml: already");
}
