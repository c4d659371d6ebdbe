#include "svgscene/geometry/geometry_numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

using namespace svgscene;

TEST(FormatNumber, ShortestExactText) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {100, "100"},
        {2.5, "2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {1e-6, "0.000001"},
        {5e-7, "5e-07"},
        {1e16, "1e+16"},
        {1e20, "1e+20"},
        {-40, "-40"},
        {-0.0, "0"},
        {NAN, "0"},
        {INFINITY, "0"},
        {0.30000000000000004, "0.30000000000000004"},
        {123456.789, "123456.789"},
        {-1.5e-300, "-1.5e-300"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_number(c.x), c.text) << c.x;
}

TEST(FormatNumber, AlwaysReadsBackExactly) {
    const double values[] = {1e-5 / 3, 7.0 / 9 * 1e10, 0.1 + 0.2, 9007199254740993.0,
                             std::nextafter(1.0, 2.0), 4.35, 1e15 + 0.3, 3e-7};
    for (double x : values) {
        const std::string text = format_number(x);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, x) << text;
        EXPECT_EQ(text.find(','), std::string::npos) << text;
    }
    EXPECT_EQ(format_g6(1234567), "1.23457e+06");
    EXPECT_EQ(format_g6(-0.0), "0");
    EXPECT_EQ(format_g6(0.5), "0.5");
    EXPECT_EQ(matrix_attr_text(svgscene::Mat3{}), "matrix(1,0,0,1,0,0)");
    EXPECT_EQ(matrix_attr_text(svgscene::Mat3{2.5, 0, 0, -1, 0.1, 3}), "matrix(2.5,0,0,-1,0.1,3)");
}

TEST(ScanDecimal, RangeLikeTheCLibrary) {
    struct Case {
        const char* text;
        std::size_t taken;
        double value;
    };
    const Case cases[] = {
        {"1e999", 5, INFINITY},
        {"-1e999", 6, -INFINITY},
        {"1e-999", 6, 0},
        {"0.000e999", 9, 0},
        {"123.5e-1x", 8, 12.35},
        {"+.5", 3, 0.5},
        {"e5", 0, 0},
        {"-.", 0, 0},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(scan_decimal(c.text, 0, v), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}
