// Page-item paint: fill and stroke through the object-style cascade to none, a colour, black for
// a broken reference, or a gradient definition; tints and overprint.
#include <gtest/gtest.h>

#include <string>

#include "idml/resources/item_paint.h"
#include "tests/idml/resources/resources_test_doc.h"

namespace {

using qv::test::modelfx::Doc;
using qv::test::modelfx::item;
using namespace qv::test::resfx;

const std::string kGraphic =
    "\t<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 0\" "
    "Name=\"Paper\"/>\n"
    "\t<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/>\n"
    "\t<Color Self=\"Color/CmykRed\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 100 100 0\"/>\n"
    "\t<Color Self=\"Color/Broken\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"1\"/>\n"
    "\t<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n"
    "\t<Gradient Self=\"Gradient/g\" Type=\"Linear\" Name=\"g\">"
    "<GradientStop Self=\"s0\" StopColor=\"Color/Red\" Location=\"0\"/>"
    "<GradientStop Self=\"s1\" StopColor=\"Swatch/None\" Location=\"100\" Midpoint=\"25\"/>"
    "</Gradient>\n";

std::string rect(const std::string& self, const std::string& attrs) {
    return "\t\t" + item("Rectangle", self, 0, 0, 100, 50, "1 0 0 1 0 0", "", " " + attrs) + "\n";
}

std::map<std::string, std::string> paint_parts() {
    auto parts = parts_with_graphic(kGraphic);
    parts["Spreads/Spread_sb.xml"] = qv::test::modelfx::spread_part(
        "sb", qv::test::modelfx::page("pb1", 0) +
                  rect("none", "FillColor=\"Swatch/None\"") +
                  rect("missing", "FillColor=\"Color/Missing\" FillTint=\"30\"") +
                  rect("broken", "FillColor=\"Color/Broken\"") +
                  rect("red50", "FillColor=\"Color/Red\" FillTint=\"50\"") +
                  rect("red150", "FillColor=\"Color/Red\" FillTint=\"150\"") +
                  rect("redm1", "FillColor=\"Color/Red\" FillTint=\"-1\"") +
                  rect("redx", "FillColor=\"Color/Red\" FillTint=\"x\"") +
                  rect("red0", "FillColor=\"Color/Red\" FillTint=\"0\"") +
                  rect("cmyk0", "FillColor=\"Color/CmykRed\" FillTint=\"0\"") +
                  rect("empty", "FillColor=\"\"") +
                  rect("default", "StrokeColor=\"Color/Red\"") +
                  rect("styled", "AppliedObjectStyle=\"ObjectStyle/os1\"") +
                  rect("grad1", "FillColor=\"Gradient/g\" FillTint=\"20\"") +
                  rect("grad2", "FillColor=\"Gradient/g\"") +
                  rect("gstroke",
                       "StrokeColor=\"Gradient/g\" GradientStrokeStart=\"10 20\" "
                       "GradientStrokeLength=\"30\" GradientStrokeAngle=\"90\" "
                       "OverprintStroke=\"True\" OverprintFill=\"true\""));
    parts["Resources/Styles.xml"] = qv::test::modelfx::styles(
        "\t\t<ObjectStyle Self=\"ObjectStyle/os1\" Name=\"os1\" FillColor=\"Color/Red\" "
        "FillTint=\"50\"/>\n");
    return parts;
}

TEST(ItemPaint, FillsThroughTheCascade) {
    UnmanagedCmyk unmanaged;
    Doc doc(paint_parts());
    struct Case {
        const char* self;
        bool stroke;
        const char* paint;
        bool none, fallback;
        double tint;
        int swatch_source;
    } cases[] = {
        {"none", false, "none", true, false, -1, 1},
        {"missing", false, "#000000", false, true, -1, 1},  // tint not read for a broken swatch
        {"broken", false, "#000000", false, true, -1, 1},
        {"red50", false, "#ff8080", false, false, 50, 1},
        {"red150", false, "#ff0000", false, false, 150, 1},
        {"redm1", false, "#ff0000", false, false, -1, 1},
        {"redx", false, "#ff0000", false, false, -1, 1},
        {"red0", false, "#ffffff", false, false, 0, 1},
        {"cmyk0", false, "#ffffff", false, false, 0, 1},
        {"empty", false, "none", true, false, -1, 1},
        {"default", false, "#ffffff", false, false, -1, 3},  // PageItemDefault: Color/Paper
        {"default", true, "#ff0000", false, false, -1, 1},
        {"styled", false, "#ff8080", false, false, 50, 2},
    };
    for (const Case& c : cases) {
        idml::GradientDefinitions defs;
        const idml::ItemPaint p = idml::read_item_paint(*doc.model, doc.item(c.self), c.stroke, defs);
        SCOPED_TRACE(std::string(c.self) + (c.stroke ? " stroke" : " fill"));
        EXPECT_EQ(p.paint, c.paint);
        EXPECT_EQ(p.none, c.none);
        EXPECT_EQ(p.fallback, c.fallback);
        EXPECT_FALSE(p.gradient);
        EXPECT_EQ(p.tint, c.tint);
        EXPECT_EQ(p.swatch_source, c.swatch_source);
        EXPECT_TRUE(defs.empty());
    }
    std::int32_t source = -1;
    EXPECT_EQ(idml::read_item_tint(*doc.model, doc.item("styled"), false, &source), 50);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(idml::item_attr_value(*doc.model, doc.item("red50"), "FillTint"), "50");
    EXPECT_EQ(idml::item_attr_value(*doc.model, doc.item("red50"), "NoSuchAttribute"), "");
}

TEST(ItemPaint, GradientsGetOneDefinitionPerItemAndSlot) {
    Doc doc(paint_parts());
    idml::GradientDefinitions defs;
    const idml::ItemPaint a = idml::read_item_paint(*doc.model, doc.item("grad1"), false, defs);
    EXPECT_EQ(a.paint, "url(#idmlgrad_grad1_fill)");
    EXPECT_TRUE(a.gradient);
    EXPECT_EQ(a.tint, -1);  // a gradient's tint is not read
    (void)idml::read_item_paint(*doc.model, doc.item("grad1"), false, defs);
    (void)idml::read_item_paint(*doc.model, doc.item("grad2"), false, defs);
    (void)idml::read_item_paint(*doc.model, doc.item("gstroke"), true, defs);
    ASSERT_EQ(defs.size(), 3u);
    EXPECT_EQ(defs[0].first, "idmlgrad_grad1_fill");
    EXPECT_EQ(defs[1].first, "idmlgrad_grad2_fill");
    EXPECT_EQ(defs[2].first, "idmlgrad_gstroke_stroke");
    // Without a length the gradient spans the item's bounds from the corner the angle gives.
    EXPECT_EQ(defs[0].second,
              "    <linearGradient id=\"idmlgrad_grad1_fill\" gradientUnits=\"userSpaceOnUse\" "
              "x1=\"0\" y1=\"50\" x2=\"100\" y2=\"50\">\n"
              "      <stop offset=\"0\" stop-color=\"#ff0000\"/>\n"
              "      <stop offset=\"0.25\" stop-color=\"#ff8080\" data-ovra-derived=\"midpoint\"/>\n"
              "      <stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\" "
              "data-idml-midpoint=\"25\"/>\n"
              "    </linearGradient>\n");
    EXPECT_NE(defs[2].second.find("x1=\"10\" y1=\"20\" x2=\"10.000000000000002\" y2=\"-10\""),
              std::string::npos)
        << defs[2].second;
    EXPECT_EQ(idml::item_gradient_id("Rectangle/a b", true), "idmlgrad_Rectangle_a_b_stroke");
}

TEST(ItemPaint, Overprint) {
    Doc doc(paint_parts());
    std::int32_t source = -1;
    EXPECT_TRUE(idml::read_item_overprint(*doc.model, doc.item("gstroke"), false, &source));
    EXPECT_EQ(source, 1);
    EXPECT_FALSE(idml::read_item_overprint(*doc.model, doc.item("gstroke"), true, nullptr));
    EXPECT_FALSE(idml::read_item_overprint(*doc.model, doc.item("red50"), true, nullptr));
    EXPECT_STREQ(idml::paint_slot_name(true), "stroke");
    EXPECT_STREQ(idml::paint_slot_name(false), "fill");
}

}  // namespace
