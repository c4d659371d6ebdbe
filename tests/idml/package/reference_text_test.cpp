#include "idml/package/reference_text.h"

#include <gtest/gtest.h>

TEST(ReferenceText, NullRefsIdPrefixesAndEscapedStyleNames) {
    EXPECT_TRUE(idml::is_null_ref("n"));
    for (const char* other : {"", "N", "nn", "u1"}) EXPECT_FALSE(idml::is_null_ref(other));

    const std::vector<std::pair<std::string, bool>> prefixes{
        {"$ID/[No paragraph style]", true}, {"$ID/", true}, {"$ID", false}, {"ID/x", false},
        {"x$ID/y", false}};
    for (const auto& [text, expected] : prefixes) EXPECT_EQ(idml::has_id_prefix(text), expected);

    EXPECT_EQ(idml::escape_style_name("Group:Head: 1"), "Group%3aHead%3a 1");
    EXPECT_EQ(idml::escape_style_name("plain %3a"), "plain %3a");
}

TEST(ReferenceText, StylePathsIdPrefixesAndPrettyPrintedTexts) {
    EXPECT_EQ(idml::style_path_join("", "A:B"), "A%3aB");
    EXPECT_EQ(idml::style_path_join("ParagraphStyle/Group", "A:B"), "ParagraphStyle/Group/A%3aB");
    EXPECT_EQ(idml::strip_id_prefix("$ID/[None]"), "[None]");
    EXPECT_EQ(idml::strip_id_prefix("$ID/"), "");
    EXPECT_EQ(idml::strip_id_prefix("$ID"), "$ID");
    EXPECT_EQ(idml::strip_id_prefix("x$ID/y"), "x$ID/y");
    EXPECT_EQ(idml::first_line_trimmed("\n\t ObjectStyle/A \r\n"), "ObjectStyle/A");
    EXPECT_EQ(idml::first_line_trimmed("  kept as is "), "  kept as is ");
    EXPECT_EQ(idml::first_line_trimmed(" \n\t "), "");
}
