// Feature tags: the GSUB/GPOS feature lists read defensively (short tables, overlong counts,
// unprintable tags), merged sorted and unique; the text of a 32-bit tag; a real font's tags.

#include "text/shaping/feature_tags.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/gfx/font_test_config.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

using Bytes = std::string;
using Tags = std::vector<std::string>;

// A table whose header points at a FeatureList at byte 10 with `count` and the given records.
Bytes table_with(std::uint16_t count, const std::vector<std::string>& tags) {
    Bytes t("\0\1\0\0\0\0\0\x0a\0\0", 10);  // version, script list, feature list = 10, ...
    t.push_back(static_cast<char>(count >> 8));
    t.push_back(static_cast<char>(count & 0xFF));
    for (const std::string& tag : tags) {
        t.insert(t.end(), tag.begin(), tag.end());
        t.push_back('\0');
        t.push_back('\0');
    }
    return t;
}

TEST(FeatureTags, ListsOfBothTablesMergeSortedAndUnique) {
    EXPECT_EQ(feature_tags_from_tables(table_with(2, {"liga", "ss01"}),
                                       table_with(3, {"liga", "kern", "kern"})),
              (Tags{"kern", "liga", "ss01"}));
    EXPECT_EQ(feature_tags_from_tables({}, table_with(1, {"kern"})), (Tags{"kern"}));
}

TEST(FeatureTags, DefensiveReading) {
    // The count claims five records; only two whole ones (and half of a third) are there.
    Bytes overlong = table_with(5, {"aalt", "c2sc"});
    overlong += "smc";
    EXPECT_EQ(feature_tags_from_tables(overlong, {}), (Tags{"aalt", "c2sc"}));
    // Fewer records read than present when the count says so.
    EXPECT_EQ(feature_tags_from_tables(table_with(1, {"zero", "onum"}), {}), (Tags{"zero"}));
    // A tag with a byte outside printable ASCII is left out; a space is printable.
    EXPECT_EQ(feature_tags_from_tables(table_with(3, {std::string("ab\x01" "c"), "ss1 ",
                                                      std::string("\x7F" "abc")}),
                                       {}),
              (Tags{"ss1 "}));
    // Too short (10 bytes needed), a zero offset, an offset past the end.
    EXPECT_EQ(feature_tags_from_tables(Bytes(9, '\0'), {}), Tags{});
    Bytes zero_offset = table_with(1, {"liga"});
    zero_offset[7] = 0;
    EXPECT_EQ(feature_tags_from_tables(zero_offset, {}), Tags{});
    Bytes past_end = table_with(1, {"liga"});
    past_end[6] = '\x7f';
    EXPECT_EQ(feature_tags_from_tables(past_end, {}), Tags{});
}

TEST(FeatureTags, TagText) {
    EXPECT_EQ(tag_to_string(0x6C696761), "liga");
    EXPECT_EQ(tag_to_string(0), "");
    EXPECT_EQ(tag_to_string(0x73730000), "ss");
    EXPECT_EQ(tag_to_string(0x61620063), "ab") << "ends at the first zero byte";
}

TEST(FeatureTags, AnInstalledFontsTagsComeBackSorted) {
    qv::test::use_test_fontconfig();
    ASSERT_TRUE(TextEngine().is_usable());
    const Tags tags = font_feature_tags("DejaVu Sans", 400, 0);
    ASSERT_FALSE(tags.empty());
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end()));
    EXPECT_EQ(std::adjacent_find(tags.begin(), tags.end()), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "kern"), tags.end());
    EXPECT_NE(std::find(tags.begin(), tags.end(), "liga"), tags.end());
    // An empty family asks for "Sans"; a given engine answers the same as the function's own.
    EXPECT_FALSE(font_feature_tags("", 400, 0).empty());
    EXPECT_EQ(shared_text_engine().font_feature_tags("", 400, 0), font_feature_tags("Sans", 400, 0));
    EXPECT_FALSE(font_feature_tags("DejaVu Sans", 700, 1).empty());
}

}  // namespace
}  // namespace svgscene
