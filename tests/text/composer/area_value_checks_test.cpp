// Inset lists, trimmed texts, bit-exact doubles, sorted code lists, active grids and equal font
// changes.
#include "text/composer/area_value_checks.h"

#include <gtest/gtest.h>

#include "foundation/ascii_trim.h"

#include <cmath>

namespace svgscene {
namespace {

using Insets = std::array<double, 4>;

TEST(AreaValueChecks, InsetLists) {
    struct Case {
        const char* list;
        double width, height;
        Insets want;
    } cases[] = {
        {"4", 100, 100, {4, 4, 4, 4}},
        {"60,60,60,60", 100, 100, {49.5, 49.5, 49.5, 49.5}},
        {"4,5", 100, 100, {4, 4, 4, 4}},
        {"1,2,3,4,5", 100, 100, {1, 2, 3, 4}},
        {"1,x,-3,4", 100, 100, {1, 0, 0, 4}},
        {"2.5pt, 3", 100, 100, {2.5, 2.5, 2.5, 2.5}},  // a leading number is enough
        {"", 100, 100, {0, 0, 0, 0}},
        {"inf,1,nan,1", 100, 100, {0, 1, 0, 1}},
        {"10,30,30,10", 21, 41, {10, 15, 30, 5}},       // pairs scaled to width - 1, height - 1
        {"5", 0, 0.5, {0, 0, 0, 0}},                    // a limit below 1 leaves no room
    };
    for (const Case& c : cases) {
        const Insets got = parse_insets(c.list, c.width, c.height);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 1e-12) << c.list << " #" << i;
    }
}

TEST(AreaValueChecks, SmallValueTests) {
    EXPECT_EQ(qv::trim_ascii_whitespace(" \t\r\n"), "");
    EXPECT_EQ(qv::trim_ascii_whitespace("\n a b\t"), "a b");
    EXPECT_EQ(qv::trim_ascii_whitespace(""), "");
    EXPECT_TRUE(same_bits(1.5, 1.5));
    EXPECT_FALSE(same_bits(0.0, -0.0));
    EXPECT_TRUE(same_bits(std::nan(""), std::nan("")));
    EXPECT_EQ(sorted_unique({5, -1, 5, 3, -1}), (std::vector<std::int32_t>{-1, 3, 5}));
    EXPECT_FALSE(grid_counts(AreaLayoutGrid{false, 12, 18, 12, 3}));
    EXPECT_TRUE(grid_counts(AreaLayoutGrid{true, 12, 18, 12, 3}));
    EXPECT_FALSE(grid_counts(AreaLayoutGrid{true, 12, 0, 12, 3}));
    EXPECT_FALSE(grid_counts(AreaLayoutGrid{true, 12, 18, std::nan(""), 3}));
}

TEST(AreaValueChecks, SameFontChanges) {
    AreaFont big;
    big.size = 20;
    AreaRunKey a;
    a.fonts = {{0, AreaFont{}}, {4, big}};
    AreaRunKey b = a;
    EXPECT_TRUE(same_font_changes(a, b));
    b.valid = false;
    EXPECT_FALSE(same_font_changes(a, b));
    b = a;
    b.fonts[1].first = 5;
    EXPECT_FALSE(same_font_changes(a, b));
    b = a;
    b.fonts[1].second.size = 21;
    EXPECT_FALSE(same_font_changes(a, b));
    b = a;
    b.fonts.pop_back();
    EXPECT_FALSE(same_font_changes(a, b));
}

}  // namespace
}  // namespace svgscene
