#include "idml/package/validation/designmap_refs.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"

namespace {

const svgscene::Node& first_element(const svgscene::Document& doc) {
    for (const auto& child : doc.root.children)
        if (child.is_element()) return child;
    return doc.root;
}

}  // namespace

TEST(DesignmapRefs, KindsOfChildNames) {
    const std::vector<std::pair<std::string, int>> cases{
        {"Properties", 0},        {"idPkg:Graphic", 2},     {"MojikumiUiPreference", 4},
        {"EndnoteOption", 10},    {"idPkg:Spread", 15},     {"Story", 21},
        {"Hyperlink", 24},        {"HyperlinkURLDestination", 22},
        {"HyperlinkTextSource", 23}, {"Hyperlinks", 27},    {"Hyperlin", 27},
        {"PreflightProfile", 27}, {"Unknown", 27},          {"x:Bookmark", 26},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(idml::designmap_kind_of(name), kind) << name;
}

TEST(DesignmapRefs, InsertIndexKeepsReferencesGrouped) {
    const auto doc = svgscene::parse_document(
        "<Document>\n\t<idPkg:Graphic src=\"Resources/Graphic.xml\"/>\n\t<idPkg:Styles "
        "src=\"Resources/Styles.xml\"/>\n\t<idPkg:Story src=\"Stories/Story_u1.xml\"/>\n"
        "</Document>");
    const svgscene::Node& root = first_element(doc);
    // children: text, Graphic(1), text, Styles(3), text, Story(5), text
    EXPECT_EQ(idml::designmap_insert_index(root, 15), 4u);
    EXPECT_EQ(idml::designmap_insert_index(root, 0), 1u);
    EXPECT_EQ(idml::designmap_insert_index(root, 27), 6u);
    EXPECT_EQ(idml::children_separator(root), "\n\t");
    EXPECT_EQ(idml::find_designmap_reference(root, "Story", "Stories/Story_u1.xml"), 5);
    EXPECT_EQ(idml::find_designmap_reference(root, "Story", "Stories/Story_u2.xml"), -1);
    EXPECT_EQ(idml::find_designmap_reference(root, "Spread", "Stories/Story_u1.xml"), -1);

    const auto text_only = svgscene::parse_document("<D>\n\t</D>");
    EXPECT_EQ(idml::designmap_insert_index(first_element(text_only), 3), 1u);
    const auto empty = svgscene::parse_document("<D/>");
    EXPECT_EQ(idml::designmap_insert_index(first_element(empty), 3), 0u);
}

TEST(DesignmapRefs, SeparatorPrefixAndReferenceKinds) {
    const auto nested = svgscene::parse_document("<a>\n\t\t<b/>\n\t</a>");
    EXPECT_EQ(idml::children_separator(first_element(nested)), "\n\t\t");
    const auto flat = svgscene::parse_document("<a> <b/> <c/></a>");
    EXPECT_EQ(idml::children_separator(first_element(flat)), "\n\t");

    const std::vector<std::pair<std::string, std::string>> prefixes{
        {"<Document xmlns:pkg=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"/>", "pkg"},
        {"<Document xmlns=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"/>", ""},
        {"<Document other=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\" "
         "xmlns:p2=\"http://ns.adobe.com/AdobeInDesign/idml/1.0/packaging\"/>",
         "p2"},
        {"<Document/>", "idPkg"},
    };
    for (const auto& [text, prefix] : prefixes) {
        const auto doc = svgscene::parse_document(text);
        EXPECT_EQ(idml::idpkg_prefix(first_element(doc)), prefix) << text;
    }

    const std::vector<std::tuple<std::string, bool, int, std::string>> refs{
        {"MasterSpreads/MasterSpread_u1.xml", true, 14, "MasterSpread"},
        {"Spreads/Spread_u1.xml", true, 15, "Spread"},
        {"Stories/Story_u1.xml", true, 21, "Story"},
        {"stories/Story_u1.xml", false, 27, ""},
        {"Resources/Styles.xml", false, 27, ""},
    };
    for (const auto& [path, found, kind, element] : refs) {
        const auto r = idml::designmap_reference_for_path(path);
        EXPECT_EQ(r.found, found) << path;
        EXPECT_EQ(r.kind, kind) << path;
        EXPECT_EQ(r.element, element) << path;
    }

    const auto tree = svgscene::parse_document("<r><a><x:rootfile n=\"1\"/></a><rootfile n=\"2\"/></r>");
    const svgscene::Node* hit = idml::find_descendant_by_local_name(first_element(tree), "rootfile");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->attr("n"), "1");
    EXPECT_EQ(idml::find_descendant_by_local_name(first_element(tree), "r"), nullptr);
}
