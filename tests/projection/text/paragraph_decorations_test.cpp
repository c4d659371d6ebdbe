// Paragraph decorations and column rules as paths: dash texts, rounded rectangles with radii
// clamped to the box, border sides and their style names, and rules with their colours.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "projection/text/paragraph_decorations.h"

namespace proxy = idml::proxy;

TEST(ParagraphDecorations, DashArrayTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::int32_t kind;
        std::vector<double> dashes;
        double weight;
        const char* text;
    } cases[] = {
        {1, {4, 0}, 0.5, "4,0.5"},
        {1, {4, -2, nan}, 0.005, "4,0.01,0.01"},
        {1, {3, 1.5}, 1, "3,1.5"},
        {1, {}, 1, ""},
        {0, {4, 2}, 1, ""},
        {2, {0, 0.5}, 1, ""},
        {3, {4, 2}, 1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(proxy::dash_array_text(c.kind, c.dashes, c.weight), c.text);
    }
}

TEST(ParagraphDecorations, RoundedRectanglePaths) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double x, y, w, h, r0, r1, r2, r3;
        const char* d;
    } cases[] = {
        {10, 20, 100, 50, 0, 0, 0, 0, "M10,20H110V70H10Z"},
        {10, 20, 100, 50, -3, nan, 0, 0, "M10,20H110V70H10Z"},
        {0, 0, 100, 50, 4, 4, 4, 4,
         "M4,0H96A4,4 0 0 1 100,4V46A4,4 0 0 1 96,50H4A4,4 0 0 1 0,46V4A4,4 0 0 1 4,0Z"},
        // A radius beyond half the shorter side is cut to it; each corner keeps its own radius.
        {0, 0, 100, 20, 50, 0, 5, 0, "M10,0H100V15A5,5 0 0 1 95,20H0V10A10,10 0 0 1 10,0Z"},
        {0, 0, 40, 30, 0, 2, 0, 3, "M0,0H38A2,2 0 0 1 40,2V30H3A3,3 0 0 1 0,27V0Z"},
        {0, 0, 0, 30, 5, 5, 5, 5, "M0,0H0V30H0Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_EQ(proxy::rounded_rect_path(c.x, c.y, c.w, c.h, c.r0, c.r1, c.r2, c.r3), c.d);
    }
}

TEST(ParagraphDecorations, BorderSides) {
    proxy::ParagraphBorder border;
    border.paint = "#112233";
    std::string out;
    EXPECT_FALSE(proxy::append_border_side(out, "    ", border, "", "M0,0H10", 0));
    EXPECT_FALSE(proxy::append_border_side(out, "    ", border, "", "M0,0H10", -1));
    EXPECT_EQ(out, "");
    ASSERT_TRUE(proxy::append_border_side(out, "    ", border, "", "M0,0H10", 1.5));
    EXPECT_EQ(out, "      <path class=\"ovra-idml-para-border\" d=\"M0,0H10\" fill=\"none\" stroke=\"#112233\""
                   " stroke-width=\"1.5\" />\n");
    const struct {
        const char* type;
        const char* dashes;
        const char* tail;
    } cases[] = {
        {"StrokeStyle/$ID/ThickThin", "", " data-idml-stroke-style=\"StrokeStyle/$ID/ThickThin\" />\n"},
        {"StrokeStyle/$ID/Solid", "", " />\n"},
        {"Solid", "", " data-idml-stroke-style=\"Solid\" />\n"},  // too short to be the solid style
        {"DashedStrokeStyle/d1", "6,2", " stroke-dasharray=\"6,2\" />\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        border.type = c.type;
        out.clear();
        ASSERT_TRUE(proxy::append_border_side(out, "", border, c.dashes, "M0,0V5", 1));
        EXPECT_EQ(out.substr(out.find(" stroke-width=\"1\"") + 17), c.tail);
    }
}

TEST(ParagraphDecorations, Rules) {
    proxy::ParagraphRule rule;
    rule.line_weight = 0.5;
    std::string out;
    // No colour of its own: the text's colour.
    ASSERT_TRUE(proxy::append_paragraph_rule(out, "  ", rule, "#ff0000", 10, 30.25, 200));
    EXPECT_EQ(out, "    <path class=\"ovra-idml-para-rule\" d=\"M10,30.25H200\" fill=\"none\" stroke=\"#ff0000\""
                   " stroke-width=\"0.5\" />\n");
    out.clear();
    rule.paint = "#0000ff";
    rule.stroke_kind = 1;
    rule.dash = {4, 0};
    ASSERT_TRUE(proxy::append_paragraph_rule(out, "", rule, "#ff0000", 0, 0, 1));
    EXPECT_NE(out.find(" stroke=\"#0000ff\" stroke-width=\"0.5\" stroke-dasharray=\"4,0.5\" />"), std::string::npos);
    EXPECT_EQ(out.find("data-idml-stroke-style"), std::string::npos);
    out.clear();
    rule.stroke_kind = 3;
    rule.type = "StrokeStyle/$ID/Wavy";
    ASSERT_TRUE(proxy::append_paragraph_rule(out, "", rule, "#000000", 0, 0, 1));
    EXPECT_EQ(out.find("stroke-dasharray"), std::string::npos);
    EXPECT_NE(out.find(" data-idml-stroke-style=\"StrokeStyle/$ID/Wavy\" />"), std::string::npos);

    out.clear();
    rule.paint = "none";
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "#000000", 0, 0, 1));
    rule.paint.clear();
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "none", 0, 0, 1));
    rule.paint = "#000000";
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "", 5, 0, 5));  // empty span
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "", 6, 0, 5));
    rule.line_weight = 0;
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "", 0, 0, 5));
    rule.line_weight = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(proxy::append_paragraph_rule(out, "", rule, "", 0, 0, 5));
    EXPECT_EQ(out, "");
}
