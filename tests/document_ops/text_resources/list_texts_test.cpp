// The texts of list markers: bullet characters, the caret sequences of list texts and the
// numbering formats.
#include "document_ops/text_resources/list_texts.h"

#include <gtest/gtest.h>

#include <limits>

TEST(ListTexts, BulletCharacters) {
    const struct {
        const char* type;
        std::int32_t value;
        const char* text;
    } cases[] = {
        {"UnicodeOnly", 8226, "\xE2\x80\xA2"}, {"UnicodeWithFont", 0x41, "A"},
        {"GlyphWithFont", 8226, ""},           {"UnicodeOnly", 0, ""},
        {"UnicodeOnly", -5, ""},               {"UnicodeOnly", 0xD800, ""},
        {"UnicodeOnly", 0xDFFF, ""},           {"UnicodeOnly", 0x110000, ""},
        {"UnicodeOnly", 0x10FFFF, "\xF4\x8F\xBF\xBF"}, {"UnicodeOnly", 0xE9, "\xC3\xA9"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idml::bullet_text(c.type, c.value), c.text) << c.type << " " << c.value;
    EXPECT_TRUE(idml::is_glyph_with_font("GlyphWithFont"));
    EXPECT_FALSE(idml::is_glyph_with_font("glyphwithfont"));
}

TEST(ListTexts, CaretSequences) {
    EXPECT_EQ(idml::expand_text_after("^t"), "\t");
    EXPECT_EQ(idml::expand_text_after("^8^>^^^"), "\xE2\x80\xA2\xE2\x80\x82^^");
    EXPECT_EQ(idml::expand_text_after("a^qb"), "a^qb");
    const std::array<std::string, 9> levels = {"1", "ii", "c", "", "", "", "", "h", ""};
    EXPECT_EQ(idml::expand_numbering_expression("^#.^t", levels, 2), "ii.\t");
    EXPECT_EQ(idml::expand_numbering_expression("^1.^2.^3 ^8", levels, 3), "1.ii.c h");
    EXPECT_EQ(idml::expand_numbering_expression("^#", levels, 0), "");
    EXPECT_EQ(idml::expand_numbering_expression("Step ^#^", levels, 1), "Step 1^");
}

TEST(ListTexts, NumberFormats) {
    const struct {
        std::int32_t n;
        const char* format;
        const char* text;
    } cases[] = {
        {4, "1, 2, 3, 4...", "4"},       {4, "I, II, III, IV...", "IV"},
        {14, "i, ii, iii, iv...", "xiv"}, {28, "A, B, C, D...", "AB"},
        {3, "a, b, c, d...", "c"},       {7, "01, 02, 03...", "07"},
        {7, "001, 002, 003...", "007"},  {7, "0001, 0002, 0003...", "0007"},
        {5, "None", ""},                 {5, "FormatNone", ""},
        {5, "LowerRoman", "v"},          {5, "something else", "5"},
        {std::numeric_limits<std::int32_t>::max(), "1, 2, 3, 4...", "2147483647"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(idml::format_list_number(c.n, c.format), c.text) << c.format << " " << c.n;
}
