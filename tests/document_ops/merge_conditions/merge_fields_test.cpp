// Finding "<<Name>>" fields: known names only, left to right, an unknown name's brackets left
// as text, unclosed brackets.
#include <gtest/gtest.h>

#include "document_ops/merge_conditions/merge_fields.h"

TEST(MergeFields, KnownNamesBetweenDoubleBrackets) {
    const std::vector<std::string> names = {"Name", "City"};
    const struct {
        const char* text;
        std::vector<std::pair<std::size_t, std::string>> found;
    } cases[] = {
        {"<<Name>> in <<City>>", {{0, "Name"}, {12, "City"}}},
        {"<<Other>> <<Name>>", {{10, "Name"}}},
        {"<<<Name>>", {{1, "Name"}}},
        {"<<Name", {}},
        {"no fields", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = idml::find_merge_fields(c.text, names);
        ASSERT_EQ(found.size(), c.found.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].position, c.found[i].first);
            EXPECT_EQ(found[i].name, c.found[i].second);
            EXPECT_EQ(found[i].length, c.found[i].second.size() + 4);
        }
    }
}
