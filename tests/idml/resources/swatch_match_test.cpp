// Swatch matching, the Color and Tint element texts, swatch names and the global-colour label.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "idml/resources/swatch_match.h"
#include "idml/resources/swatch_writers.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/resources/resources_test_doc.h"

namespace {

using qv::test::modelfx::Doc;
using namespace qv::test::resfx;

TEST(SwatchMatch, ColorElementTextHasTheFixedAttributeOrder) {
    EXPECT_EQ(idml::color_element_xml("Color/a", "A & B", false, "CMYK", "1 2 3 4", "Spot"),
              "<Color Self=\"Color/a\" Model=\"Spot\" Space=\"CMYK\" ColorValue=\"1 2 3 4\" "
              "ColorOverride=\"Normal\" ConvertToHsb=\"false\" AlternateSpace=\"NoAlternateColor\" "
              "AlternateColorValue=\"\" Name=\"A & B\" ColorEditable=\"true\" "
              "ColorRemovable=\"true\" Visible=\"false\" SwatchCreatorID=\"7937\" "
              "SwatchColorGroupReference=\"n\" />");
}

TEST(SwatchMatch, ComponentTextAndNames) {
    struct Case {
        double value;
        bool integer;
        const char* text;
    } cases[] = {{100.00001, false, "100"}, {-3, true, "0"},        {33.33333, false, "33.3333"},
                 {50, false, "50"},         {12.5, false, "12.5"},  {0, false, "0"},
                 {12.5, true, "13"},        {NAN, false, "0"},      {250, true, "100"}};
    for (const Case& c : cases) {
        EXPECT_EQ(idml::color_component_text(c.value, c.integer), c.text) << c.value;
    }
    EXPECT_EQ(idml::default_gradient_swatch_name(), "New Gradient Swatch");
    EXPECT_EQ(idml::tint_swatch_name("Black", 50, false), "Black 50%");
    EXPECT_EQ(idml::tint_swatch_name("Black", 50, true), "[Black] 50%");
    EXPECT_EQ(idml::tint_swatch_name("Red", 12.5, false), "Red 12.5%");
}

const std::string kColours =
    "\t<Color Self=\"Color/CmykRed\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 100 100 0\" "
    "Name=\"CmykRed\"/>\n"
    "\t<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"254.6 0 0\" "
    "Name=\"Red\"/>\n"
    "\t<Color Self=\"\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"12 0 0 0\" Name=\"x\"/>\n"
    "\t<Color Self=\"Color/Hidden12\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"12.4 0 0 0\" "
    "Name=\"H\" Visible=\"false\"/>\n"
    "\t<Color Self=\"Color/Named12\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"12.4 0 0 0\" "
    "Name=\"$ID/Twelve\"/>\n"
    "\t<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 5\" "
    "Name=\"$ID/\" ColorOverride=\"Specialpaper\"/>\n"
    "\t<Color Self=\"Color/u5\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 5\" "
    "Name=\"$ID/\"/>\n"
    "\t<Color Self=\"Color/Bad\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"1 x 1 1\" "
    "Name=\"Bad\"/>\n"
    "\t<Gradient Self=\"Gradient/A\" Name=\"A\" Type=\"Linear\">"
    "<GradientStop Self=\"a0\" StopColor=\"Color/CmykRed\" Location=\"0\"/>"
    "<GradientStop Self=\"a1\" StopColor=\"Color/u5\" Location=\"100\"/></Gradient>\n"
    "\t<Gradient Self=\"Gradient/B\" Name=\"B\" Type=\"Linear\">"
    "<GradientStop Self=\"b0\" StopColor=\"Color/Red\" Location=\"0\"/>"
    "<GradientStop Self=\"b1\" StopColor=\"Color/u5\" Location=\"100\"/></Gradient>\n";

TEST(SwatchMatch, FindByRgbPrefersAnExactRgbColourAnywhere) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kColours));
    EXPECT_EQ(idml::find_color_by_rgb(*doc.model, "#ff0000"), "Color/Red");
    EXPECT_EQ(idml::find_color_by_rgb(*doc.model, "#FF0000"), "Color/Red");
    EXPECT_EQ(idml::find_color_by_rgb(*doc.model, "nonsense"), "");
    EXPECT_EQ(idml::find_color_by_rgb(*doc.model, "#123456"), "");

    // Without the RGB colour the CMYK colour that displays as red is the answer.
    Doc cmyk_only(parts_with_graphic(
        "\t<Color Self=\"Color/CmykRed\" Model=\"Process\" Space=\"CMYK\" "
        "ColorValue=\"0 100 100 0\" Name=\"CmykRed\"/>\n"));
    EXPECT_EQ(idml::find_color_by_rgb(*cmyk_only.model, "#ff0000"), "Color/CmykRed");
    Doc empty(qv::test::modelfx::default_parts());
    EXPECT_EQ(idml::find_color_by_rgb(*empty.model, "#ff0000"), "");
}

TEST(SwatchMatch, NamedAndUnnamedSearchesRoundAndClassify) {
    Doc doc(parts_with_graphic(kColours));
    idml::DocModel& m = *doc.model;
    EXPECT_EQ(idml::find_named_color(m, "CMYK", {12.2, 0, 0, 0}), "Color/Named12");
    EXPECT_EQ(idml::find_named_color(m, "CMYK", {12.6, 0, 0, 0}), "");
    EXPECT_EQ(idml::find_named_color(m, "CMYK", {12, 0, 0}), "");
    EXPECT_EQ(idml::find_named_color(m, "CMYK", {}), "");
    EXPECT_EQ(idml::find_named_color(m, "cmyk", {12, 0, 0, 0}), "");
    EXPECT_EQ(idml::find_named_color(m, "CMYK", {1, 0, 1, 1}), "");  // unparsable value
    // Hidden counts as unnamed; the Specialpaper colour is never reused.
    EXPECT_EQ(idml::find_unnamed_color(m, "CMYK", {12, 0, 0, 0}), "Color/Hidden12");
    EXPECT_EQ(idml::find_unnamed_color(m, "CMYK", {0, 0, 0, 5}), "Color/u5");
    EXPECT_EQ(idml::find_unnamed_color(m, "RGB", {255, 0, 0}), "");
}

TEST(SwatchMatch, GradientsMatchByDisplayedColoursNotStopReferences) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kColours));
    idml::proxy::GradientSpec wanted;
    ASSERT_TRUE(idml::read_gradient(*doc.model, "Gradient/B", wanted));
    EXPECT_EQ(idml::find_gradient(*doc.model, wanted), "Gradient/A");
    wanted.radial = true;
    EXPECT_EQ(idml::find_gradient(*doc.model, wanted), "");
    EXPECT_EQ(idml::find_gradient(*doc.model, idml::proxy::GradientSpec{}), "");
}

TEST(SwatchMatch, ColorKeyJoinsTheWrittenValues) {
    auto doc = svgscene::parse_document("<Color Space=\"CMYK\" ColorValue=\"1 2 3 4\"/>");
    ASSERT_FALSE(doc.root.children.empty());
    EXPECT_EQ(idml::color_key(doc.root.children[0]), "CMYK||1 2 3 4");
}

TEST(SwatchWriters, ColourTexts) {
    EXPECT_EQ(idml::named_color_xml("Color/r", "R", "#ff0000", {1, 2, 3, 4}, "Registration"), "");
    const std::string cmyk =
        idml::named_color_xml("Color/a", "A<B", "#000000", {12.5, 0, 100.4, -3}, "Process");
    EXPECT_NE(cmyk.find("Space=\"CMYK\" ColorValue=\"13 0 100 0\""), std::string::npos) << cmyk;
    EXPECT_NE(cmyk.find("Name=\"A&lt;B\""), std::string::npos) << cmyk;
    EXPECT_NE(cmyk.find("Visible=\"true\""), std::string::npos);
    const std::string rgb = idml::named_color_xml("Color/b", "B", "#ff0000", {10, 20, 30}, "Spot");
    EXPECT_NE(rgb.find("Model=\"Spot\" Space=\"RGB\" ColorValue=\"255 0 0\""), std::string::npos);
    const std::string bad = idml::named_color_xml("Color/c", "C", "zz", {}, "Process");
    EXPECT_NE(bad.find("ColorValue=\"0 0 0\""), std::string::npos);
    const std::string unnamed =
        idml::unnamed_color_xml("Color/u", "#000000", {0, 12.34567, 100, 50}, false);
    EXPECT_NE(unnamed.find("Space=\"CMYK\" ColorValue=\"0 12.3457 100 50\""), std::string::npos);
    EXPECT_NE(unnamed.find("Name=\"$ID/\""), std::string::npos);
    EXPECT_NE(unnamed.find("Visible=\"false\""), std::string::npos);
    EXPECT_EQ(idml::unnamed_color_xml("Color/u", "#0a0b0c", {1, 2}, true),
              idml::unnamed_rgb_color_xml("Color/u", "#0a0b0c"));
    EXPECT_NE(idml::unnamed_rgb_color_xml("Color/u", "#0a0b0c").find("ColorValue=\"10 11 12\""),
              std::string::npos);
}

TEST(SwatchWriters, TintTextSelfsAndValueNames) {
    EXPECT_EQ(idml::tint_xml("Tint/50%25 Grey", "50% \"Grey\"", "Color/Grey", 50),
              "<Tint Self=\"Tint/50%25 Grey\" TintValue=\"50\" BaseColor=\"Color/Grey\" "
              "Name=\"50% &quot;Grey&quot;\" ColorOverride=\"Normal\" ConvertToHsb=\"false\" "
              "AlternateSpace=\"NoAlternateColor\" AlternateColorValue=\"\" "
              "ColorEditable=\"true\" ColorRemovable=\"true\" Visible=\"true\" "
              "SwatchColorGroupReference=\"n\" />");
    EXPECT_EQ(idml::tint_self_for_name("50% Grey"), "Tint/50%25 Grey");
    EXPECT_EQ(idml::self_for_name("Color", "a/b%"), "Color/a/b%25");
    EXPECT_EQ(idml::color_value_name("CMYK", {100, 0, 0, 0}), "C=100 M=0 Y=0 K=0");
    EXPECT_EQ(idml::color_value_name("CMYK", {12.5, 0, 0, 0}), "C=12.5 M=0 Y=0 K=0");
    EXPECT_EQ(idml::color_value_name("RGB", {1, 2, 3}), "R=1 G=2 B=3");
    EXPECT_EQ(idml::color_value_name("RGB", {1, 2, 3, 4}), "");
    EXPECT_EQ(idml::color_value_name("LAB", {1, 2, 3}), "");
}

TEST(SwatchWriters, GlobalColourLabelRoundTrip) {
    const std::string one = "<Color Self=\"Color/a\" Name=\"a\" />";
    EXPECT_EQ(idml::add_global_color_label("<Color Self=\"a\">", "\n\t"), "<Color Self=\"a\">");
    EXPECT_EQ(idml::add_global_color_label(one, "\n\t"),
              "<Color Self=\"Color/a\" Name=\"a\">\n\t\t<Properties>\n\t\t\t<Label>\n\t\t\t\t"
              "<KeyValuePair Key=\"QuorvelGlobalColor\" Value=\"false\" />\n\t\t\t</Label>\n\t\t"
              "</Properties>\n\t</Color>");
    auto labelled = svgscene::parse_document(idml::add_global_color_label(one, "\n\t"));
    ASSERT_FALSE(labelled.root.children.empty());
    EXPECT_FALSE(idml::is_global_color(labelled.root.children[0]));
    auto plain = svgscene::parse_document(one);
    EXPECT_TRUE(idml::is_global_color(plain.root.children[0]));
    auto capital = svgscene::parse_document(
        "<Color><Properties><Label><KeyValuePair Key=\"QuorvelGlobalColor\" Value=\"False\"/>"
        "</Label></Properties></Color>");
    EXPECT_TRUE(idml::is_global_color(capital.root.children[0]));
    auto two = svgscene::parse_document(
        "<Color><Properties><Label><KeyValuePair Key=\"Other\" Value=\"false\"/>"
        "<KeyValuePair Key=\"QuorvelGlobalColor\" Value=\"true\"/>"
        "<KeyValuePair Key=\"QuorvelGlobalColor\" Value=\"false\"/></Label></Properties></Color>");
    EXPECT_TRUE(idml::is_global_color(two.root.children[0]));
}

}  // namespace
