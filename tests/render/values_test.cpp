// Colour, number, opacity, length, style-declaration and paint values as tables.
#include <gtest/gtest.h>

#include "render/paint_value.h"
#include "render/values.h"
#include "svgscene/core/xml_reader.h"

namespace {

using svgscene::Argb;

TEST(ParseColor, AcceptsAndRefusesAsTheSyntaxSays) {
    struct Case {
        const char* text;
        bool ok;
        Argb want;
    } cases[] = {
        {"#FFF", true, 0xFFFFFFFF},
        {" #fff \t", true, 0xFFFFFFFF},
        {"#0f08", true, 0x8800FF00},
        {"#12345678", true, 0x78123456},
        {"#ggg", false, 0},
        {"#12345", false, 0},
        {"#", false, 0},
        {"#1234567", false, 0},
        {"RGB(255,0,0)", true, 0xFFFF0000},
        {"rgb( 255 , 0 , 0 )", true, 0xFFFF0000},
        {"rgba(255,0,0,0.5)", true, 0x80FF0000},
        {"rgba(255,0,0,50%)", true, 0x80FF0000},
        {"rgb(100%,50%,0%)", true, 0xFFFF8000},
        {"rgb(100.4, 300, -5)", true, 0xFF64FF00},
        {"rgb(255 0 0)", false, 0},
        {"rgb(1,2)", false, 0},
        {"rgb(1,2,3", false, 0},
        {"rgb(,,)", false, 0},
        {"rgb(,,,)", true, 0xFF000000},
        {"Transparent", true, 0x00000000},
        {"  TRANSPARENT ", true, 0x00000000},
        {"DarkSlateGrey", true, 0xFF2F4F4F},
        {"rebeccapurple", false, 0},
        {"hsl(0,100%,50%)", false, 0},
        {"currentColor", false, 0},
        {"none", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        Argb out = 0x12345678;
        EXPECT_EQ(svgscene::parse_color(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.want : 0x12345678u) << c.text;
    }
    EXPECT_EQ(svgscene::named_color_table().size(), 147u);
}

TEST(ParseNumbers, OpacityPercentAndPlainNumbers) {
    EXPECT_DOUBLE_EQ(svgscene::parse_opacity("abc", 0.4), 0.4);
    EXPECT_DOUBLE_EQ(svgscene::parse_opacity("%", 0.4), 0.004);
    EXPECT_DOUBLE_EQ(svgscene::parse_opacity("2", 0.4), 1);
    EXPECT_DOUBLE_EQ(svgscene::parse_opacity("50 %", 1), 0.5);
    EXPECT_DOUBLE_EQ(svgscene::parse_opacity("150%", 1), 1);
    EXPECT_DOUBLE_EQ(svgscene::parse_opacity("-1", 1), 0);
    EXPECT_DOUBLE_EQ(svgscene::parse_opacity("nan", 0), 1);
    EXPECT_DOUBLE_EQ(svgscene::parse_number_or("2.5px", 1), 2.5);
    EXPECT_DOUBLE_EQ(svgscene::parse_number_or("px", 7), 7);
}

TEST(ParseLength, UnitsAgainstAFontSizeOfTwelve) {
    struct Case {
        const char* text;
        double want;
    } cases[] = {{"10pt", 10 * 96.0 / 72.0}, {"2em", 24}, {"1ex", 6}, {"1 in", 96},
                 {"5q", 5}, {"50%", -1}, {"2.54cm", 96}, {"3PC", 48}, {"", -1}, {"x", -1}};
    for (const Case& c : cases) {
        EXPECT_NEAR(svgscene::parse_length(c.text, 12, -1), c.want, 1e-9) << c.text;
    }
}

TEST(ParseStyleDeclarations, LaterWinsAndBrokenPiecesDrop) {
    auto d = svgscene::parse_style_declarations("FILL : red ; fill:blue;;x");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d["fill"], "blue");
    d = svgscene::parse_style_declarations("a:1 !important;:2;b: url(data:x;y)");
    EXPECT_EQ(d["a"], "1 !important");
    EXPECT_EQ(d["b"], "url(data:x");
    EXPECT_EQ(d.count(""), 0u);
}

TEST(LightingColor, DefaultsToWhite) {
    auto lighting = [](const char* attrs) {
        auto doc = svgscene::parse_document(std::string("<fe ") + attrs + "/>");
        return svgscene::read_lighting_color(doc.root.children[0]);
    };
    EXPECT_EQ(lighting(R"(lighting-color="currentColor")"), 0xFFFFFFFFu);
    EXPECT_EQ(lighting(R"(lighting-color="bogus")"), 0xFFFFFFFFu);
    EXPECT_EQ(lighting(R"(lighting-color="red" style="lighting-color:")"), 0xFFFFFFFFu);
    EXPECT_EQ(lighting(R"(lighting-color="red")"), 0xFFFF0000u);
}

TEST(ParsePaint, ReferencesFallbacksAndKeywords) {
    struct Case {
        const char* text;
        bool none, current;
        const char* reference;
        bool has_colour;
        Argb colour;
    } cases[] = {
        {"url(#g)", false, false, "g", false, 0xFF000000},
        {"url( #g )", false, false, "g", false, 0xFF000000},
        {"url(\"#g\")", false, false, "g", false, 0xFF000000},
        {"URL('#g')", false, false, "g", false, 0xFF000000},
        {"url(#G) red", false, false, "G", true, 0xFFFF0000},
        {"url(#g) none", true, false, "g", false, 0xFF000000},
        {"url(#g", false, false, "g", false, 0xFF000000},
        {"  NoNe ", true, false, "", false, 0xFF000000},
        {"CURRENTCOLOR", false, true, "", false, 0xFF000000},
        {"", false, false, "", false, 0xFF000000},
        {"   ", false, false, "", false, 0xFF000000},
        {"#00f", false, false, "", true, 0xFF0000FF},
        {"misspelt", false, false, "", false, 0xFF000000},
    };
    for (const Case& c : cases) {
        svgscene::PaintValue p = svgscene::parse_paint(c.text);
        EXPECT_EQ(p.none, c.none) << c.text;
        EXPECT_EQ(p.current_colour, c.current) << c.text;
        EXPECT_EQ(p.reference, c.reference) << c.text;
        EXPECT_EQ(p.has_colour, c.has_colour) << c.text;
        EXPECT_EQ(p.colour, c.colour) << c.text;
    }
    EXPECT_EQ(svgscene::parse_marker_ref("url(#m) none"), "");
    EXPECT_EQ(svgscene::parse_marker_ref("url(#m)"), "m");
}

TEST(ColorWithOpacity, ScalesAlphaOnly) {
    EXPECT_EQ(svgscene::color_with_opacity(0x80112233, 0.5), 0x40112233u);
    EXPECT_EQ(svgscene::color_with_opacity(0xFF112233, 2), 0xFF112233u);
    EXPECT_EQ(svgscene::color_with_opacity(0xFF112233, -1), 0x00112233u);
    EXPECT_EQ(svgscene::color_with_opacity(0xFFFF0000, 0.5), 0x80FF0000u);
}

TEST(HasUrlPaint, LooksAtFillStrokeAndStyle) {
    auto doc = svgscene::parse_document(
        R"x(<g><a fill="url(#x)"/><b style="filter:url(#f)"/><c fill="URL(#x)"/></g>)x");
    const auto& kids = doc.root.children[0].children;
    EXPECT_TRUE(svgscene::has_url_paint(kids[0]));
    EXPECT_TRUE(svgscene::has_url_paint(kids[1]));
    EXPECT_FALSE(svgscene::has_url_paint(kids[2]));
}

}  // namespace
