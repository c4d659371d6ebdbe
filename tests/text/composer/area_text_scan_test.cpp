// Lenient UTF-8 decoding and counting, and the runs a byte range overlaps.
#include "text/composer/area_text_scan.h"

#include <gtest/gtest.h>

namespace svgscene {
namespace {

TEST(AreaTextScan, LenientDecoding) {
    struct Case {
        std::string text;
        std::size_t at;
        std::uint32_t want;
        std::size_t next;
    } cases[] = {
        {"a", 0, 'a', 1},
        {"\xC3\xA9", 0, 0xE9, 2},
        {"\xE3\x80\x81", 0, 0x3001, 3},
        {"\xF0\x9F\x98\x80", 0, 0x1F600, 4},
        {"\xE3", 0, 0xE3, 1},            // a lone lead byte at the end stands for itself
        {"\xE3\x80", 0, 0xE3, 1},        // cut by the end
        {"\xE3\x41\x81", 0, 0xE3, 1},    // broken by a byte that is no continuation
        {"\x80", 0, 0x80, 1},            // a stray continuation byte
        {"\xFF", 0, 0xFF, 1},
        {"ab", 2, 0, 2},                 // at the end: 0, not moved
        {"ab", 7, 0, 7},
    };
    for (const Case& c : cases) {
        std::size_t at = c.at;
        EXPECT_EQ(decode_utf8(c.text, at), c.want) << c.at;
        EXPECT_EQ(at, c.next);
        EXPECT_EQ(decode_utf8_checked(c.text, c.at), c.want);
    }
    EXPECT_EQ(count_code_points(""), 0u);
    EXPECT_EQ(count_code_points("a\xC3\xA9\xE3\x80\x81"), 3u);
    EXPECT_EQ(count_code_points("\xE3"), 1u);
    EXPECT_EQ(count_code_points("x\xE3\x80"), 3u);
}

TEST(AreaTextScan, RunsOverlappingARange) {
    const std::vector<std::size_t> bounds{0, 4, 10, 12};
    using Pieces = std::vector<RunPiece>;
    EXPECT_EQ(runs_overlapping(bounds, 2, 11), (Pieces{{0, 2, 4}, {1, 4, 10}, {2, 10, 11}}));
    EXPECT_EQ(runs_overlapping(bounds, 4, 10), (Pieces{{1, 4, 10}}));
    EXPECT_EQ(runs_overlapping(bounds, 0, 100), (Pieces{{0, 0, 4}, {1, 4, 10}, {2, 10, 12}}));
    EXPECT_EQ(runs_overlapping(bounds, 12, 20), Pieces{});
    EXPECT_EQ(runs_overlapping(bounds, 5, 5), Pieces{});
    EXPECT_EQ(runs_overlapping({0}, 0, 5), Pieces{});
    // Bounds that start after 0: a range before them meets the first run only where it overlaps.
    EXPECT_EQ(runs_overlapping({3, 6}, 0, 5), (Pieces{{0, 3, 5}}));
}

}  // namespace
}  // namespace svgscene
