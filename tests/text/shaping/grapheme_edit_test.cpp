// Windowed grapheme updates against full segmentations.
#include "text/shaping/grapheme_edit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

std::vector<std::size_t> full(const std::string& s) {
    return grapheme_boundaries(s.data(), s.size());
}

TEST(GraphemeEdit, WindowStaysSmallForAsciiTyping) {
    const std::string old_text = "The quick brown fox jumps over the lazy dog";
    std::string new_text = old_text;
    new_text.insert(12, "x");  // inside "brown"
    std::size_t seg = 999;
    EXPECT_EQ(graphemes_after_edit(old_text, full(old_text), new_text, &seg), full(new_text));
    EXPECT_LE(seg, 4u);
}

TEST(GraphemeEdit, CombiningAccentJoinsThePreviousLetter) {
    const std::string old_text = "cafe au lait";
    std::string new_text = old_text;
    new_text.insert(4, "\xCC\x81");  // U+0301 after the e
    const GraphemeWindow w = grapheme_edit_window(new_text, {4, 0, 2});
    EXPECT_EQ(w.start, 3u);
    const auto table = graphemes_after_edit(old_text, full(old_text), new_text);
    EXPECT_EQ(table, full(new_text));
    // "caf" + "e\u0301" + " au lait": the e and its accent are one cluster.
    EXPECT_EQ(table[3], 3u);
    EXPECT_EQ(table[4], 6u);
}

TEST(GraphemeEdit, FallbacksAndIdentity) {
    const std::string text = "abc";
    const auto table = full(text);
    EXPECT_EQ(graphemes_after_edit(text, table, ""), full(""));
    EXPECT_EQ(graphemes_after_edit("", {0}, "xy"), full("xy"));
    EXPECT_EQ(graphemes_after_edit(text, {0, 1, 2}, "abcd"), full("abcd"));  // table too short
    EXPECT_EQ(graphemes_after_edit(text, {0, 1, 2, 3}, text),
              (std::vector<std::size_t>{0, 1, 2, 3}));
    // Emoji with nothing safe around them: the window covers the whole text.
    const std::string emoji =
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7";
    std::string edited = emoji;
    edited.insert(7, "\xE2\x80\x8D");
    std::size_t seg = 0;
    EXPECT_EQ(graphemes_after_edit(emoji, full(emoji), edited, &seg), full(edited));
    EXPECT_EQ(seg, edited.size());
}

TEST(GraphemeEdit, SpliceShiftsLaterBoundariesAndRefusesMisfits) {
    // "ab" + 3 inserted bytes before the last cluster "c": the final entry moves from 3 to 6.
    std::vector<std::size_t> table = {0, 1, 2, 3};
    const GraphemeEdit edit{2, 0, 3};
    const GraphemeWindow w{1, 2, 5};
    GraphemeSpliceRecord rec;
    ASSERT_TRUE(splice_graphemes(table, {0, 1, 2, 3, 4}, w, edit, &rec));
    EXPECT_EQ(table, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(rec.start_index, 1u);
    EXPECT_EQ(rec.old_end_index, 2u);
    EXPECT_EQ(rec.last_inserted_index, 5u);
    std::vector<std::size_t> kept = {0, 2, 4};
    EXPECT_FALSE(splice_graphemes(kept, {}, {0, 2, 2}, {0, 1, 1}));
    EXPECT_FALSE(splice_graphemes(kept, {1, 2}, {0, 2, 2}, {0, 1, 1}));
    EXPECT_FALSE(splice_graphemes(kept, {0, 3}, {1, 3, 3}, {1, 1, 1}));  // start not a boundary
    EXPECT_FALSE(splice_graphemes(kept, {0, 1}, {2, 3, 3}, {2, 1, 1}));  // old end not one
    EXPECT_EQ(kept, (std::vector<std::size_t>{0, 2, 4}));
}

// The switch is read once per process, so each setting is checked in a fresh one.
TEST(GraphemeEdit, OracleSwitchFromTheEnvironment) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto check = [](const char* value, bool on) {
        setenv("OVRA_GRAPHEME_ORACLE", value, 1);
        const std::string old_text = "ab\ncd";
        const auto table = graphemes_after_edit(old_text, full(old_text), "ab\ncxd");
        std::exit(grapheme_oracle_enabled() == on && table == full("ab\ncxd") ? 0 : 1);
    };
    EXPECT_EXIT(check("0", false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(check("", false), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(check("1", true), testing::ExitedWithCode(0), "");
}

// Random edit scripts over pieces that make hard clusters: combining marks, ZWJ sequences,
// flags, CRLF, Hangul jamo, plain ASCII.
TEST(GraphemeEdit, RandomEditScriptsEqualFullSegmentation) {
    const std::vector<std::string> pieces = {"a",
                                             "b",
                                             " ",
                                             "\n",
                                             "\r",
                                             "\r\n",
                                             "\xCC\x81",
                                             "\xCC\x88",
                                             "e\xCC\x81",
                                             "\xE2\x80\x8D",
                                             "\xF0\x9F\x91\xA8",
                                             "\xF0\x9F\x91\xA9",
                                             "\xF0\x9F\x87\xAB",
                                             "\xF0\x9F\x87\xB7",
                                             "\xF0\x9F\x8F\xBD",
                                             "\xE1\x84\x80",
                                             "\xE1\x85\xA1",
                                             "\xEF\xB8\x8F",
                                             "\xD8\xA8",
                                             "xyz",
                                             "\xE0\xA4\x95\xE0\xA5\x8D"};
    std::mt19937 rng(2807);
    std::size_t windowed_bytes = 0, total_bytes = 0;
    for (int script = 0; script < 60; ++script) {
        std::string text;
        for (int i = 0; i < 30; ++i) text += pieces[rng() % pieces.size()];
        std::vector<std::size_t> table = full(text);
        for (int step = 0; step < 40; ++step) {
            std::string next = text;
            // Cut at any byte: edits may split code points, as raw byte edits can.
            const std::size_t at = rng() % (next.size() + 1);
            const std::size_t del = std::min<std::size_t>(rng() % 6, next.size() - at);
            next.erase(at, del);
            std::string ins;
            for (unsigned k = rng() % 3; k > 0; --k) ins += pieces[rng() % pieces.size()];
            next.insert(at, ins);
            std::size_t seg = 0;
            table = graphemes_after_edit(text, table, next, &seg);
            ASSERT_EQ(table, full(next)) << "script " << script << " step " << step;
            windowed_bytes += seg;
            total_bytes += next.size();
            text = std::move(next);
        }
    }
    // The windows stay a small share of the text.
    EXPECT_LT(windowed_bytes * 3, total_bytes);
}

}  // namespace
}  // namespace svgscene
