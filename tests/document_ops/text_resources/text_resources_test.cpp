// The weight token of font style names and the lenient decoding of kinsoku character strings.
#include <gtest/gtest.h>

#include "document_ops/text_resources/kinsoku_sets.h"
#include "document_ops/text_resources/style_weight.h"

namespace {

TEST(StyleWeight, TokenStandsApartFromLettersAndDigits) {
    struct Case {
        const char* name;
        std::int32_t digit;
    };
    const Case cases[] = {{"W6", 6},      {"Ryumin W3", 3}, {"W0 Regular", 0}, {"Bold-W9", 9},
                          {"AW3", -1},    {"W10", -1},      {"W", -1},         {"Regular", -1},
                          {"x W2 W5", 2}, {"w3", -1},       {"W3a", -1},       {"(W4)", 4}};
    for (const Case& c : cases) EXPECT_EQ(idml::style_weight_digit(c.name), c.digit) << c.name;
}

TEST(StyleWeight, DigitToWeight) {
    const std::int32_t expected[] = {0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 900};
    for (std::int32_t d = -1; d <= 9; ++d)
        EXPECT_EQ(idml::style_numeric_weight(d), expected[d + 1]) << d;
}

TEST(KinsokuCodePoints, BadBytesStandForThemselves) {
    using V = std::vector<std::uint32_t>;
    EXPECT_EQ(idml::kinsoku_code_points(""), V{});
    EXPECT_EQ(idml::kinsoku_code_points("a\xE3\x80\x81"), (V{'a', 0x3001}));
    EXPECT_EQ(idml::kinsoku_code_points("\xF0\x9F\x98\x80"), V{0x1F600});
    // A truncated sequence, a stray continuation byte, an overlong form and a surrogate.
    EXPECT_EQ(idml::kinsoku_code_points("\xE3\x80"), (V{0xE3, 0x80}));
    EXPECT_EQ(idml::kinsoku_code_points("\x80x"), (V{0x80, 'x'}));
    EXPECT_EQ(idml::kinsoku_code_points("\xE0\x80\xAF"), (V{0xE0, 0x80, 0xAF}));
    EXPECT_EQ(idml::kinsoku_code_points("\xED\xA0\x80"), (V{0xED, 0xA0, 0x80}));
}

}  // namespace
