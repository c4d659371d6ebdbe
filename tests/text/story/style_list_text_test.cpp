// The one-line text form of the style lists: escapes, field counts, defaults, malformed texts
// refused whole, and random round trips.
#include "text/story/style_list_text.h"

#include <gtest/gtest.h>

#include <random>

#include "text/story/nested_styles.h"

namespace {

using idml::proxy::GrepStyle;
using idml::proxy::LineStyle;
using idml::proxy::NestedStyle;

TEST(StyleListText, ParsesEscapesAndDefaults) {
    std::vector<GrepStyle> grep;
    EXPECT_TRUE(idml::proxy::parse_grep_styles_text("", grep));
    EXPECT_TRUE(grep.empty());
    EXPECT_TRUE(idml::proxy::parse_grep_styles_text(";;", grep));
    EXPECT_TRUE(grep.empty());
    ASSERT_TRUE(idml::proxy::parse_grep_styles_text("S|a\\|b;T|\\d\\\\w", grep));
    EXPECT_EQ(grep, (std::vector<GrepStyle>{{"S", "a|b"}, {"T", "d\\w"}}));

    std::vector<LineStyle> line;
    ASSERT_TRUE(idml::proxy::parse_line_styles_text("A||;B|x|-2", line));
    EXPECT_EQ(line, (std::vector<LineStyle>{{"A", 1, 0}, {"B", 1, -2}}));

    std::vector<NestedStyle> nested;
    ASSERT_TRUE(idml::proxy::parse_nested_styles_text(
        "A|AnyWord|1|2|1;B|Wordy|true|0|yes;C|AnyWord|0||true; D | x |0|3|0", nested));
    ASSERT_EQ(nested.size(), 4u);
    EXPECT_EQ(nested[0], (NestedStyle{"A", "AnyWord", true, idml::proxy::kNestedAnyWord, 2, true}));
    EXPECT_EQ(nested[1], (NestedStyle{"B", "Wordy", false, 0, 0, false}));
    EXPECT_EQ(nested[2], (NestedStyle{"C", "AnyWord", false, 0, 1, true}));
    EXPECT_EQ(nested[3], (NestedStyle{" D ", " x ", false, 0, 3, false}));
}

TEST(StyleListText, MalformedTextsGiveNoList) {
    std::vector<GrepStyle> grep;
    std::vector<NestedStyle> nested;
    std::vector<LineStyle> line;
    for (const char* text : {"S|a|b", "S|a;T", "S|a\\", "S|a;T|b\\"}) {
        grep = {{"old", "x"}};
        EXPECT_FALSE(idml::proxy::parse_grep_styles_text(text, grep)) << text;
        EXPECT_TRUE(grep.empty()) << text;
    }
    EXPECT_FALSE(idml::proxy::parse_nested_styles_text("A|AnyWord|1|2|1;B|x", nested));
    EXPECT_TRUE(nested.empty());
    EXPECT_FALSE(idml::proxy::parse_line_styles_text("A|1|0|9", line));
    std::vector<std::string> pieces;
    EXPECT_TRUE(idml::proxy::split_keep_escapes("a\\;b;", ';', pieces));
    EXPECT_EQ(pieces, (std::vector<std::string>{"a\\;b", ""}));
    EXPECT_TRUE(idml::proxy::split_unescape("", '|', pieces));
    EXPECT_EQ(pieces, (std::vector<std::string>{""}));
    EXPECT_FALSE(idml::proxy::split_unescape("a\\", '|', pieces));
    EXPECT_EQ(idml::proxy::escape_list_field("a;b|c\\"), "a\\;b\\|c\\\\");
}

TEST(StyleListText, RandomListsRoundTrip) {
    std::mt19937 rng(104);
    const std::vector<std::string> texts = {"", " a ", ";", "|", "\\", "\\d+|x;", "Sentence",
                                            "Repeat", "Bogus", "CharacterStyle/$ID/A"};
    auto pick = [&] { return texts[rng() % texts.size()]; };
    for (int round = 0; round < 500; ++round) {
        std::vector<GrepStyle> grep;
        std::vector<LineStyle> line;
        std::vector<NestedStyle> nested;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k) {
            grep.push_back({pick(), pick()});
            line.push_back({pick(), static_cast<int>(rng() % 5) - 2, static_cast<int>(rng() % 5) - 2});
            NestedStyle n{pick(), pick(), rng() % 2 == 0, 0, static_cast<int>(rng() % 5) - 2, rng() % 2 == 0};
            if (!n.delimiter_is_enumeration || !idml::proxy::nested_delimiter_code(n.delimiter, n.delimiter_code))
                n.delimiter_code = 0;
            nested.push_back(n);
        }
        std::vector<GrepStyle> grep_back;
        std::vector<LineStyle> line_back;
        std::vector<NestedStyle> nested_back;
        ASSERT_TRUE(idml::proxy::parse_grep_styles_text(idml::proxy::format_grep_styles_text(grep), grep_back));
        ASSERT_TRUE(idml::proxy::parse_line_styles_text(idml::proxy::format_line_styles_text(line), line_back));
        ASSERT_TRUE(idml::proxy::parse_nested_styles_text(idml::proxy::format_nested_styles_text(nested), nested_back));
        for (LineStyle& l : line) {
            l.line_count = std::max(1, l.line_count);
            l.repeat_last = std::max(0, l.repeat_last);
        }
        for (NestedStyle& n : nested) {
            n.repetition = std::max(1, n.repetition);
            if (n.delimiter_code == 0) n.delimiter_is_enumeration = false;
        }
        EXPECT_EQ(grep_back, grep);
        EXPECT_EQ(line_back, line);
        EXPECT_EQ(nested_back, nested) << idml::proxy::format_nested_styles_text(nested);
    }
}

}  // namespace
