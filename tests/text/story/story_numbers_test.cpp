// Numbers read from story attributes: one whole finite number, the fallback for anything else
// (hostile texts included), saturated integers, and the compact decimal texts.
#include "text/story/story_numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

TEST(StoryNumbers, NumberOrTakesOnlyWholeFiniteNumbers) {
    struct Case {
        const char* text;
        double out;
    };
    const Case cases[] = {
        {"", 5},          {" 12.5 ", 12.5}, {"12pt", 5},
        {"-3", -3},       {"1e3", 1000},    {"0x10", 16},
        {"0x1p-2", 0.25}, {"0x1p99999", 5}, {"1 2", 5},
        {"nan", 5},       {"NaN", 5},       {"-inf", 5},
        {"inf", 5},       {"infinity", 5},  {"1e999", 5},
        {"-1e999", 5},    {"1e20", 1e20},   {"2147483648", 2147483648.0},
        {"\t7\n", 7},     {"1,5", 5},       {"+", 5},
    };
    for (const Case& c : cases) EXPECT_EQ(idml::proxy::number_or(c.text, 5), c.out) << c.text;
    // A NUL inside the text is not a blank: the rest of the text must be read too.
    EXPECT_EQ(idml::proxy::number_or(std::string("12\0", 3), 5), 5);
}

TEST(StoryNumbers, IntegersSaturateAndHostileTextsFallBack) {
    struct Case {
        const char* text;
        std::int32_t as_int;   // int32_or with fallback -7
        std::int32_t leading;  // leading_int32
    };
    const Case cases[] = {
        {"nan", -7, 0},
        {"-inf", -7, 0},
        {"1e999", -7, 1},
        {"1e20", kMax32, 1},
        {"2147483648", kMax32, kMax32},
        {"-2147483649", kMin32, kMin32},
        {"99999999999", kMax32, kMax32},
        {"12.9", 12, 12},
        {"-12.9", -12, -12},
        {"42abc", -7, 42},
        {"", -7, 0},
        {"  +3", 3, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idml::proxy::int32_or(c.text, -7), c.as_int) << c.text;
        EXPECT_EQ(idml::proxy::leading_int32(c.text), c.leading) << c.text;
    }
}

TEST(StoryNumbers, CompactTextsUseAFullStop) {
    const std::pair<double, const char*> cases[] = {
        {0.05, "0.05"}, {-0.025, "-0.025"},        {1, "1"}, {0, "0"}, {-0.0000001, "0"},
        {12.5, "12.5"}, {1234567.25, "1234567.25"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(svgscene::format_em_number(v), text) << v;
    EXPECT_EQ(svgscene::compact_number_text(0), "0");
    EXPECT_EQ(svgscene::compact_number_text(2.5), "2.5");
    EXPECT_EQ(svgscene::format_em_number(std::numeric_limits<double>::quiet_NaN()), "0");
}

}  // namespace
