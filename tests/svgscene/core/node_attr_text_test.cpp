#include <gtest/gtest.h>

#include "svgscene/core/node.h"
#include "svgscene/core/xml_reader.h"

TEST(NodeAttrText, WholeTextNumbersAndFirstElement) {
    auto doc = svgscene::parse_document(
        "<!-- c --><E a=\" 12 \" b=\"12px\" c=\"\" idPkg:d=\"1e3\" e=\"-0.5\"/>");
    const svgscene::Node* e = svgscene::Node::first_element_child(&doc.root);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, "E");
    EXPECT_EQ(e->attr_number_cstr("a", -1), 12);
    EXPECT_EQ(e->attr_number_cstr("b", -1), -1);  // trailing text: not a number
    EXPECT_EQ(e->attr_number_cstr("c", -1), -1);
    EXPECT_EQ(e->attr_number_cstr("d", -1), 1000);  // by local name
    EXPECT_EQ(e->attr_number_cstr("e", 0), -0.5);
    EXPECT_EQ(e->attr_number_cstr("missing", 7), 7);
    EXPECT_STREQ(e->attr_cstr("b"), "12px");
    EXPECT_STREQ(e->attr_cstr("missing"), "");
    EXPECT_EQ(svgscene::Node::first_element_child(nullptr), nullptr);
    EXPECT_EQ(svgscene::Node::first_element_child(e), nullptr);
}
