// Stepping over UTF-8 characters around breaks: well-formed, cut and stray bytes, the forced
// line break and the capitals of hyphenation.
#include "text/composer/utf8_positions.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(Utf8Positions, NextAndPrevious) {
    const std::string text = "a\xC3\xA9\xE3\x80\x82\xF0\x9F\x98\x80z";  // a é 。 😀 z
    const std::size_t next[] = {1, 3, 3, 6, 5, 6, 10, 8, 9, 10, 11};
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(svgscene::utf8_next(text, i), next[i]) << i;
    EXPECT_EQ(svgscene::utf8_next(text, 11), 12u);
    const std::size_t prev[] = {0, 0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
    for (std::size_t i = 0; i <= text.size() + 1; ++i)
        EXPECT_EQ(svgscene::utf8_prev(text, i), prev[i]) << i;

    // Cut sequences and stray bytes: a lead takes only the continuation bytes that follow it.
    EXPECT_EQ(svgscene::utf8_next("\xE3\x80" "a", 0), 2u);
    EXPECT_EQ(svgscene::utf8_next("\xE3\x80", 0), 2u);
    EXPECT_EQ(svgscene::utf8_next("\x80\x80", 0), 1u);
    EXPECT_EQ(svgscene::utf8_next("\xFF\x80", 0), 1u);
    EXPECT_EQ(svgscene::utf8_next("\xC3\xA9\xA9", 0), 2u);
    EXPECT_EQ(svgscene::utf8_prev("\x80\x80\x80", 3), 0u);
    EXPECT_TRUE(svgscene::is_char_start(0x7F));
    EXPECT_TRUE(svgscene::is_char_start(0xC3));
    EXPECT_FALSE(svgscene::is_char_start(0xBF));
}

TEST(Utf8Positions, LineSeparatorAndCapitals) {
    EXPECT_TRUE(svgscene::is_line_separator_at("a\xE2\x80\xA8", 1));
    EXPECT_FALSE(svgscene::is_line_separator_at("a\xE2\x80", 1));
    EXPECT_FALSE(svgscene::is_line_separator_at("\xE2\x80\xA9", 0));
    EXPECT_FALSE(svgscene::is_line_separator_at("\xE2\x80\xA8", 1));

    const struct {
        std::string text;
        bool upper;
    } cases[] = {{"A", true},      {"Z", true},        {"a", false},       {"@", false},
                 {"\xC3\x80", true}, {"\xC3\x9E", true}, {"\xC3\x97", false}, {"\xC3\x9F", false},
                 {"\xC3\xA0", false}, {"\xC3", false},    {"", false}};
    for (const auto& c : cases) EXPECT_EQ(svgscene::is_upper_at(c.text, 0), c.upper) << c.text;
    EXPECT_FALSE(svgscene::is_upper_at("A", 1));
}
