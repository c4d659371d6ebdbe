// Ruby cells spread over their base and warichu text split into nearly equal lines, including
// a line count from a file at the top of the 32-bit range.
#include "text/composer/even_spacing.h"

#include <gtest/gtest.h>

namespace svgscene {
namespace {

using Starts = std::vector<double>;
using Points = std::vector<std::size_t>;

TEST(EvenSpacing, SpreadCellsByMode) {
    struct Case {
        std::int32_t n;
        double cell, start, span;
        std::int32_t mode;
        Starts want;
    } cases[] = {
        {0, 10, 0, 40, 1, {}},
        {-3, 10, 0, 40, 1, {}},
        {2, 10, 0, 40, 0, {0, 10}},
        {2, 10, 0, 40, 1, {10, 20}},
        {2, 10, 0, 40, 2, {20, 30}},
        {3, 10, 0, 40, 3, {0, 15, 30}},
        {1, 10, 0, 40, 3, {0}},
        {2, 10, 0, 40, 4, {5, 25}},
        {2, 10, 0, 40, 5, {20.0 / 3, 10 + 40.0 / 3}},
        {2, 10, 0, 40, 6, {10, 20}},       // d = 20 >= 2a: start a, gap 0
        {2, 10, 0, 35, 6, {5, 20}},        // d = 15 < 2a: as mode 5
        {1, 10, 0, 40, 6, {10}},
        {3, 10, 0, 20, 5, {-5, 5, 15}},    // overflow: centred, no gap, whatever the mode
        {3, 10, 0, 20, 2, {-5, 5, 15}},
        {2, 10, 100, 40, 7, {100, 110}},   // an unknown mode is left
    };
    for (const Case& c : cases) {
        const Starts got = spread_cells(c.n, c.cell, c.start, c.span, c.mode);
        ASSERT_EQ(got.size(), c.want.size()) << "mode " << c.mode << " n " << c.n;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], 1e-12) << "mode " << c.mode << " cell " << i;
    }
}

TEST(EvenSpacing, SplitPointsFollowCharactersNotBytes) {
    EXPECT_EQ(split_points("abcde", 2), (Points{3}));
    EXPECT_EQ(split_points("abcde", 3), (Points{2, 4}));
    EXPECT_EQ(split_points("abcde", 1), Points{});
    EXPECT_EQ(split_points("abcde", 0), Points{});
    EXPECT_EQ(split_points("abcde", -5), Points{});
    EXPECT_EQ(split_points("", 4), Points{});
    EXPECT_EQ(split_points("abcde", 5), (Points{1, 2, 3, 4}));
    EXPECT_EQ(split_points("abcde", 9), (Points{1, 2, 3, 4}));
    // Three-byte characters: the split after two of five lands on byte 6.
    const std::string kana = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A";
    EXPECT_EQ(split_points(kana, 2), (Points{9}));
    EXPECT_EQ(split_points(kana, 3), (Points{6, 12}));
    // A stray continuation byte counts as a character; a sequence cut by the end counts bytewise.
    EXPECT_EQ(split_points("a\x80" "b\xE3\x81", 5), (Points{1, 2, 3, 4}));
}

TEST(EvenSpacing, AHugeLineCountSplitsAtEveryCharacterAtOnce) {
    // A line count from a file may be 2^31 - 1; the split must not walk that many steps (this
    // test would run for minutes) nor overflow j × D.
    const std::string text(1000, 'x');
    const Points got = split_points(text, 2147483647);
    ASSERT_EQ(got.size(), 999u);
    EXPECT_EQ(got.front(), 1u);
    EXPECT_EQ(got.back(), 999u);
    // Just below the character count the formula still decides every point.
    const Points near = split_points(text, 999);
    EXPECT_EQ(near.size(), 998u);
    EXPECT_EQ(near.front(), 2u);
}

TEST(EvenSpacing, SplitPiecesCoverTheText) {
    using Pieces = std::vector<std::pair<std::size_t, std::size_t>>;
    EXPECT_EQ(split_pieces("abcde", 2), (Pieces{{0, 3}, {3, 5}}));
    EXPECT_EQ(split_pieces("abcde", 1), (Pieces{{0, 5}}));
    EXPECT_EQ(split_pieces("", 3), (Pieces{{0, 0}}));
}

}  // namespace
}  // namespace svgscene
