// Nested styles: delimiter search, the applier's spans (Repeat, Sentence, Dropcap, literal and
// enumerated delimiters), the applier against a plain transcription of its loop, and the hostile
// paragraphs whose plain loop would be quadratic.
#include "text/story/nested_styles.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using idml::proxy::NestedStyle;
using idml::proxy::StyleSpan;

NestedStyle enumerated(const std::string& style, const std::string& name, int repetition,
                       bool inclusive) {
    NestedStyle n;
    n.character_style = style;
    n.delimiter = name;
    n.delimiter_is_enumeration = true;
    if (!idml::proxy::nested_delimiter_code(name, n.delimiter_code)) n.delimiter_code = 0;
    n.repetition = repetition;
    n.inclusive = inclusive;
    return n;
}

NestedStyle literal(const std::string& style, const std::string& text, int repetition,
                    bool inclusive) {
    NestedStyle n;
    n.character_style = style;
    n.delimiter = text;
    n.repetition = repetition;
    n.inclusive = inclusive;
    return n;
}

// The applier's loop as plainly stated: every step searches again from the current offset.
std::vector<StyleSpan> plain_apply(std::string_view text, const std::vector<NestedStyle>& list,
                                   int drop_caps) {
    std::vector<StyleSpan> spans;
    if (text.empty() || list.empty()) return spans;
    std::size_t limit = text.size() + 4 * list.size() + 16;
    std::size_t pos = 0;
    std::size_t i = 0;
    for (std::size_t steps = 0; steps < limit; ++steps) {
        const NestedStyle& n = list[i];
        if (n.delimiter_is_enumeration && n.delimiter_code == 17) {
            std::size_t k = std::min<std::size_t>(std::max(1, n.repetition), i);
            if (k == 0) break;
            i -= k;
        } else {
            std::size_t s = 0;
            std::size_t e = 0;
            bool found = idml::proxy::find_nested_delimiter(text, pos, n, drop_caps, s, e);
            std::size_t cand = found ? (n.inclusive ? e : s) : text.size();
            std::size_t end = std::min(std::max(cand, pos), text.size());
            if (end > pos && !n.character_style.empty()) spans.push_back({pos, end, n.character_style});
            pos = end;
            ++i;
        }
        if (i >= list.size() || pos >= text.size()) break;
    }
    return spans;
}

std::vector<StyleSpan> spans_of(std::initializer_list<StyleSpan> s) { return s; }

TEST(NestedStyles, DecodesLenientlyAndClassifies) {
    std::size_t len = 0;
    EXPECT_EQ(idml::proxy::decode_utf8_at("\xC3\xA9", 0, len), 0xE9u);
    EXPECT_EQ(len, 2u);
    EXPECT_EQ(idml::proxy::decode_utf8_at("a\xC3", 1, len), 0xC3u);  // truncated at the end
    EXPECT_EQ(len, 1u);
    EXPECT_EQ(idml::proxy::decode_utf8_at("\xE2\x28\xA1", 0, len), 0xE2u);
    EXPECT_EQ(len, 1u);
    EXPECT_EQ(idml::proxy::decode_utf8_at("\xF0\x9F\x98\x80", 0, len), 0x1F600u);
    EXPECT_EQ(len, 4u);
    EXPECT_EQ(idml::proxy::decode_utf8_at("ab", 2, len), 0u);
    EXPECT_TRUE(idml::proxy::is_unicode_space(0x3000));
    EXPECT_FALSE(idml::proxy::is_unicode_space(0x85));
    EXPECT_TRUE(idml::proxy::is_nested_letter(0xC3));
    EXPECT_FALSE(idml::proxy::is_nested_letter(0xD7));
    EXPECT_FALSE(idml::proxy::is_nested_letter(0xFDD6));
    EXPECT_FALSE(idml::proxy::is_nested_letter(0xB5));
    std::int32_t code = 0;
    EXPECT_TRUE(idml::proxy::nested_delimiter_code("Repeat", code));
    EXPECT_EQ(code, 17);
    EXPECT_FALSE(idml::proxy::nested_delimiter_code("repeat", code));
    EXPECT_EQ(idml::proxy::nested_delimiter_name(1), "Sentence");
    EXPECT_EQ(idml::proxy::nested_delimiter_name(0), "");
    EXPECT_EQ(idml::proxy::nested_delimiter_name(18), "");
}

TEST(NestedStyles, SpansOfTheEdgeCases) {
    using idml::proxy::apply_nested_styles;
    EXPECT_TRUE(apply_nested_styles("", {enumerated("A", "AnyWord", 1, true)}, 0).empty());
    EXPECT_TRUE(apply_nested_styles("abc", {}, 0).empty());
    EXPECT_EQ(apply_nested_styles("  Hello world", {enumerated("A", "AnyWord", 1, true)}, 0),
              spans_of({{0, 7, "A"}}));
    EXPECT_EQ(apply_nested_styles("  Hello world", {enumerated("A", "AnyWord", 1, false)}, 0),
              spans_of({{0, 2, "A"}}));
    EXPECT_EQ(apply_nested_styles("abc", {enumerated("A", "AnyCharacter", 2, true)}, 0),
              spans_of({{0, 2, "A"}}));
    EXPECT_EQ(apply_nested_styles("abc", {enumerated("A", "AnyCharacter", 2, false)}, 0),
              spans_of({{0, 1, "A"}}));
    EXPECT_EQ(apply_nested_styles("abc", {literal("A", "x", 1, true), literal("B", "c", 1, true)}, 0),
              spans_of({{0, 3, "A"}}));
    // Sentence up to makes nothing and does not advance; through ends after the closing quote.
    EXPECT_EQ(apply_nested_styles("Hi! Yes.", {enumerated("A", "Sentence", 1, false),
                                               enumerated("B", "AnyCharacter", 1, true)}, 0),
              spans_of({{0, 1, "B"}}));
    EXPECT_EQ(apply_nested_styles("Hi! Yes.", {enumerated("A", "Sentence", 1, true)}, 0),
              spans_of({{0, 3, "A"}}));
    EXPECT_EQ(apply_nested_styles("Go.\" Now", {enumerated("A", "Sentence", 1, true)}, 0),
              spans_of({{0, 4, "A"}}));
    // Dropcap: never found with no drop caps; found once with two.
    EXPECT_EQ(apply_nested_styles("Once", {enumerated("A", "Dropcap", 1, true)}, 0),
              spans_of({{0, 4, "A"}}));
    EXPECT_EQ(apply_nested_styles("Once", {enumerated("A", "Dropcap", 1, true),
                                           enumerated("B", "Dropcap", 1, true)}, 2),
              spans_of({{0, 2, "A"}, {2, 4, "B"}}));
    // An empty style consumes its range; an unknown name is searched literally.
    EXPECT_EQ(apply_nested_styles("ab:cd", {literal("", ":", 1, true), literal("B", "d", 1, true)}, 0),
              spans_of({{3, 5, "B"}}));
    EXPECT_EQ(apply_nested_styles("xxWordyy", {enumerated("A", "Wordy", 1, true)}, 0),
              spans_of({{0, 7, "A"}}));
    EXPECT_EQ(apply_nested_styles("1\xC3", {enumerated("A", "Letters", 1, true)}, 0),
              spans_of({{0, 2, "A"}}));
    // Special characters: a tab delimiter.
    EXPECT_EQ(apply_nested_styles("a\tb\tc", {enumerated("A", "Tabs", 2, false)}, 0),
              spans_of({{0, 3, "A"}}));
}

TEST(NestedStyles, RepeatAlternatesUntilTheStepLimit) {
    std::vector<NestedStyle> list = {enumerated("A", "AnyCharacter", 1, true),
                                     enumerated("B", "AnyCharacter", 1, true),
                                     enumerated("", "Repeat", 2, true)};
    auto short_spans = idml::proxy::apply_nested_styles(std::string(20, 'x'), list, 0);
    ASSERT_EQ(short_spans.size(), 20u);
    for (std::size_t k = 0; k < 20; ++k) EXPECT_EQ(short_spans[k].character_style, k % 2 ? "B" : "A");
    auto long_spans = idml::proxy::apply_nested_styles(std::string(100, 'x'), list, 0);
    ASSERT_EQ(long_spans.size(), 86u);
    EXPECT_EQ(long_spans.back().end, 86u);
    EXPECT_TRUE(idml::proxy::apply_nested_styles("abc", {enumerated("", "Repeat", 1, true),
                                                         enumerated("A", "AnyCharacter", 1, true)}, 0)
                    .empty());
    // A repetition beyond the index goes back to the head.
    EXPECT_EQ(idml::proxy::apply_nested_styles("ab", {enumerated("A", "AnyCharacter", 1, true),
                                                      enumerated("", "Repeat", 9, true)}, 0),
              spans_of({{0, 1, "A"}, {1, 2, "A"}}));
}

TEST(NestedStyles, EqualsThePlainLoopOnRandomLists) {
    std::mt19937 rng(31);
    const std::vector<std::string> pieces = {"a", "b", " ", ".", "!", "\"", "1", "\t", "\xC3\xA9",
                                             "\xE2\x80\x83", "ab", ":", "\xC2\xA0"};
    const std::vector<std::string> names = {"Sentence", "AnyWord", "AnyCharacter", "Letters",
                                            "Digits", "Tabs", "Dropcap", "Repeat", "EmSpace",
                                            "NonbreakingSpace", "InlineGraphic", "Bogus"};
    const std::vector<std::string> literals = {"a", "ab", ".", " ", "aa", "", "\xC3\xA9", "b a"};
    for (int round = 0; round < 4000; ++round) {
        std::string text;
        int len = static_cast<int>(rng() % 24);
        for (int k = 0; k < len; ++k) text += pieces[rng() % pieces.size()];
        std::vector<NestedStyle> list;
        int count = 1 + static_cast<int>(rng() % 5);
        for (int k = 0; k < count; ++k) {
            std::string style = rng() % 5 == 0 ? "" : std::string(1, static_cast<char>('A' + k));
            int rep = static_cast<int>(rng() % 4) - 1;
            bool inc = rng() % 2 == 0;
            if (rng() % 3 == 0)
                list.push_back(literal(style, literals[rng() % literals.size()], rep, inc));
            else
                list.push_back(enumerated(style, names[rng() % names.size()], rep, inc));
        }
        int drops = static_cast<int>(rng() % 4);
        ASSERT_EQ(idml::proxy::apply_nested_styles(text, list, drops), plain_apply(text, list, drops))
            << "round " << round << " text '" << text << "'";
    }
}

// Paragraphs whose plain loop searches the same megabyte again on every Repeat cycle.
TEST(NestedStyles, HostileParagraphsFinish) {
    const std::string word(1 << 20, 'w');
    auto a = idml::proxy::apply_nested_styles(word, {enumerated("A", "AnyWord", 1, false),
                                                     enumerated("", "Repeat", 1, true)}, 0);
    EXPECT_TRUE(a.empty());
    std::string para(1 << 20, 'x');
    para.back() = '.';
    std::vector<NestedStyle> list = {enumerated("A", "AnyCharacter", 1, true),
                                     enumerated("B", "Sentence", 1, false),
                                     enumerated("", "Repeat", 2, true)};
    auto b = idml::proxy::apply_nested_styles(para, list, 0);
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(b.back().character_style, "A");
    // Every third step of the limit styles one more character.
    EXPECT_EQ(b.size(), (para.size() + 4 * list.size() + 16 + 2) / 3);
    std::vector<NestedStyle> words = {enumerated("A", "AnyCharacter", 1, true),
                                      enumerated("B", "AnyWord", 1, false),
                                      enumerated("", "Repeat", 2, true)};
    EXPECT_FALSE(idml::proxy::apply_nested_styles(word, words, 0).empty());
    std::vector<NestedStyle> drops = {enumerated("A", "AnyCharacter", 1, true),
                                      enumerated("B", "Dropcap", 1, false),
                                      enumerated("", "Repeat", 2, true)};
    EXPECT_FALSE(idml::proxy::apply_nested_styles(word, drops, 2000000000).empty());
}

}  // namespace
