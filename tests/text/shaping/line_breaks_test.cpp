// Line-break opportunities from ICU: byte offsets strictly inside the text, per-thread state.

#include "text/shaping/line_breaks.h"

#include <gtest/gtest.h>

#include <thread>

#include "text/composer/break_providers.h"

namespace svgscene {
namespace {

using Points = std::vector<std::size_t>;

TEST(LineBreaks, BreaksAfterSpacesAndHyphensInByteOffsets) {
    EXPECT_EQ(line_break_points("hello world"), (Points{6}));
    EXPECT_EQ(line_break_points("one two three"), (Points{4, 8}));
    EXPECT_EQ(line_break_points("well-known"), (Points{5}));
    // "é" is two bytes: the break after "café " is at byte 6.
    EXPECT_EQ(line_break_points("caf\xC3\xA9 noir"), (Points{6}));
    EXPECT_EQ(line_break_points(""), Points{});
    EXPECT_EQ(line_break_points("word"), Points{}) << "never 0 or the text's length";
    EXPECT_EQ(line_break_points("word "), Points{});
    // Ideographs break between each other.
    EXPECT_EQ(line_break_points("\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"), (Points{3, 6}));
}

TEST(LineBreaks, CachedAnswersMatchAndThreadsHaveTheirOwnIterator) {
    const Points first = line_break_points("a b c d");
    EXPECT_EQ(line_break_points("a b c d"), first);
    for (int i = 0; i < 600; ++i) (void)line_break_points("text " + std::to_string(i));
    EXPECT_EQ(line_break_points("a b c d"), first) << "after the cache was emptied";
    Points other;
    std::thread t([&] { other = line_break_points("a b c d"); });
    t.join();
    EXPECT_EQ(other, first);
}

TEST(LineBreaks, InstallsIntoTheComposer) {
    ASSERT_TRUE(install_word_break_provider());
    const auto fn = word_break_provider().get();
    ASSERT_TRUE(fn);
    EXPECT_EQ((*fn)("hello world", "en"), (Points{6}));
}

}  // namespace
}  // namespace svgscene
