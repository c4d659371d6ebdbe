// The nested and GREP lists of real paragraph styles read, compile and write back to the file's
// own ListItem text with the file's line prefixes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "idml/package/package_scene.h"
#include "tests/support/temp_dir.h"
#include "text/story/grep_styles.h"
#include "text/story/style_list_xml.h"

namespace {

void walk(const svgscene::Node& node, const std::function<void(const svgscene::Node&)>& fn) {
    if (node.is_element()) fn(node);
    for (const svgscene::Node& child : node.children) walk(child, fn);
}

// The list element's own ListItem text rebuilt by the writer, with the prefixes its blanks show.
std::string rewritten(const svgscene::Node& list, const idml::proxy::ParagraphStyleLists& lists) {
    std::string item_prefix;
    for (const svgscene::Node& child : list.children) {
        if (child.kind == svgscene::NodeKind::text) item_prefix = child.raw;
        if (child.is_element()) break;
    }
    const std::string close_prefix = list.children.empty() ? "" : list.children.back().raw;
    const std::string field_prefix = item_prefix + "\t";
    std::string items = list.name == "AllNestedStyles"
                            ? idml::proxy::write_nested_style_items(lists.nested, item_prefix, field_prefix)
                            : idml::proxy::write_grep_style_items(lists.grep, item_prefix, field_prefix);
    return "<" + list.name + " type=\"list\">" + items + close_prefix + "</" + list.name + ">";
}

TEST(StyleListXmlReal, ListsOfTheExampleDocumentsRoundTrip) {
    const std::string dir = qv::test::real_idml_dir();
    if (dir.empty()) GTEST_SKIP() << "no real documents";
    std::vector<std::string> delimiters;
    std::vector<std::string> expressions;
    int lists_seen = 0;
    for (const char* name : {"dimelords__idmllib__example.idml", "dimelords__idmllib__tripple.idml"}) {
        const std::string path = dir + "/" + name;
        if (!std::filesystem::exists(path)) continue;
        idml::PackageScene package;
        ASSERT_TRUE(package.load(qv::test::read_file(path)).ok) << name;
        const int index = package.part_index("Resources/Styles.xml");
        ASSERT_GE(index, 0);
        walk(package.part(index)->document.root, [&](const svgscene::Node& style) {
            if (style.name != "ParagraphStyle") return;
            idml::proxy::ParagraphStyleLists lists;
            if (!idml::proxy::read_style_lists(style, lists)) return;
            walk(style, [&](const svgscene::Node& list) {
                if (list.name != "AllNestedStyles" && list.name != "AllGREPStyles") return;
                ++lists_seen;
                EXPECT_EQ(rewritten(list, lists), list.to_xml()) << style.attr("Self");
            });
            for (const auto& n : lists.nested) delimiters.push_back(n.delimiter);
            for (const auto& g : lists.grep) {
                expressions.push_back(g.expression);
                EXPECT_TRUE(idml::proxy::check_grep_expression(g.expression, nullptr)) << g.expression;
            }
        });
    }
    if (lists_seen == 0) GTEST_SKIP() << "example documents absent";
    EXPECT_NE(std::find(delimiters.begin(), delimiters.end(), ":!?"), delimiters.end());
    EXPECT_NE(std::find(delimiters.begin(), delimiters.end(), "Tabs"), delimiters.end());
    EXPECT_GE(std::count(delimiters.begin(), delimiters.end(), "AnyWord"), 4);
    EXPECT_NE(std::find(expressions.begin(), expressions.end(), "\\n.+"), expressions.end());
}

}  // namespace
