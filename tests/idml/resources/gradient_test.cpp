// Gradient definitions of the proxy SVG, gradient swatches read from the document and from the
// scene, default placement, comparison and the Gradient element text.
#include <gtest/gtest.h>

#include <string>

#include "idml/package/xml_text.h"
#include "idml/resources/gradient_svg.h"
#include "idml/resources/gradient_swatch.h"
#include "svgscene/core/xml_reader.h"
#include "tests/idml/resources/resources_test_doc.h"

namespace {

using qv::test::modelfx::Doc;
using namespace qv::test::resfx;

idml::SvgGradientStop stop(double offset, const char* color, double midpoint = 50,
                           bool none = false) {
    idml::SvgGradientStop s;
    s.offset = offset;
    s.color = color;
    s.midpoint = midpoint;
    s.none = none;
    return s;
}

TEST(GradientSvg, LinearWithAMidpointWritesADerivedStop) {
    const std::string text = idml::gradient_definition_svg(
        "g1", false, 0, 0, 100, 90, 0, 0,
        {stop(0, "#ff0000"), stop(1, "#0000ff", 25), stop(1, "#ffffff", 75, true)});
    EXPECT_EQ(text,
              "    <linearGradient id=\"g1\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" "
              "x2=\"6.123233995736766e-15\" y2=\"-100\">\n"
              "      <stop offset=\"0\" stop-color=\"#ff0000\"/>\n"
              "      <stop offset=\"0.25\" stop-color=\"#800080\" data-ovra-derived=\"midpoint\"/>\n"
              "      <stop offset=\"1\" stop-color=\"#0000ff\" data-idml-midpoint=\"25\"/>\n"
              "      <stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\" "
              "data-idml-midpoint=\"75\"/>\n"
              "    </linearGradient>\n");
}

TEST(GradientSvg, RadialFocusStaysInsideTheCircle) {
    const auto focus = [](double radius, double hilite) {
        return idml::gradient_definition_svg("r", true, 10, 20, radius, 0, hilite, 0,
                                             {stop(0, "#000000")});
    };
    EXPECT_NE(focus(100, 200).find(" cx=\"10\" cy=\"20\" r=\"100\" fx=\"109\" fy=\"20\">"),
              std::string::npos);
    EXPECT_EQ(focus(0, 200).find("fx="), std::string::npos);
    EXPECT_EQ(focus(100, 0).find("fx="), std::string::npos);
    const std::string up = idml::gradient_definition_svg("r", true, 0, 0, 100, 0, 50, 90,
                                                         {stop(0, "#000000")});
    EXPECT_NE(up.find(" fy=\"-50\">"), std::string::npos);
    EXPECT_NE(up.find("</radialGradient>\n"), std::string::npos);
}

TEST(GradientSvg, ExpansionAndIds) {
    EXPECT_EQ(idml::expand_midpoints({stop(0.5, "#000000"), stop(0.5, "#ffffff", 20)}).size(), 2u);
    const auto three = idml::expand_midpoints(
        {stop(0, "#000000"), stop(0.5, "#ffffff", 20), stop(1, "bad", 60)});
    ASSERT_EQ(three.size(), 5u);
    EXPECT_DOUBLE_EQ(three[1].offset, 0.1);
    EXPECT_EQ(three[1].color, "#808080");  // 127.5 rounds up
    EXPECT_DOUBLE_EQ(three[3].offset, 0.8);
    EXPECT_EQ(three[3].color, "#808080");  // a colour that does not parse counts as black
    EXPECT_TRUE(three[3].derived);
    EXPECT_EQ(idml::sanitize_id("Color/u1 \xC3\xA9x"), "Color_u1___x");
    EXPECT_EQ(idml::sanitize_id("u1-A_9"), "u1-A_9");
    // An id that is not a sanitised one cannot leave its attribute.
    EXPECT_NE(idml::gradient_definition_svg("a\"b", false, 0, 0, 1, 0, 0, 0, {})
                  .find("id=\"a&quot;b\""),
              std::string::npos);
}

const std::string kGradients =
    "\t<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/>\n"
    "\t<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n"
    "\t<Gradient Self=\"Gradient/g\" Type=\"radial\" Name=\"g\">\n"
    "\t\t<GradientStop Self=\"gs0\" StopColor=\"Color/Red\" Location=\"-10\"/>\n"
    "\t\t<GradientStop Self=\"gs1\" StopColor=\"Swatch/None\" Location=\"40\" Midpoint=\"30\"/>\n"
    "\t\t<GradientStop Self=\"gs2\" StopColor=\"Color/Missing\" Location=\"120\" "
    "Midpoint=\"150\"/>\n"
    "\t</Gradient>\n"
    "\t<Gradient Self=\"Gradient/empty\" Type=\"Radial\" Name=\"empty\"/>\n";

TEST(GradientSwatch, ReadsStopsWithTheirColours) {
    Doc doc(parts_with_graphic(kGradients));
    idml::proxy::GradientSpec spec;
    spec.radial = true;
    EXPECT_FALSE(idml::read_gradient(*doc.model, "Color/Red", spec));
    EXPECT_FALSE(idml::read_gradient(*doc.model, "Gradient/nothing", spec));
    EXPECT_TRUE(spec.radial);  // untouched
    ASSERT_TRUE(idml::read_gradient(*doc.model, "Gradient/g", spec));
    EXPECT_FALSE(spec.radial);  // "radial" in lower case is not Radial
    ASSERT_EQ(spec.stops.size(), 3u);
    EXPECT_EQ(spec.stops[0].color, "#ff0000");
    EXPECT_DOUBLE_EQ(spec.stops[0].location, -10);  // unclamped
    EXPECT_TRUE(spec.stops[1].none);
    EXPECT_EQ(spec.stops[1].color, "#ffffff");
    EXPECT_EQ(spec.stops[1].stop_color, "Swatch/None");
    EXPECT_FALSE(spec.stops[2].none);
    EXPECT_EQ(spec.stops[2].color, "#000000");
    EXPECT_DOUBLE_EQ(spec.stops[2].midpoint, 150);
    EXPECT_FALSE(idml::read_gradient(*doc.model, "Gradient/empty", spec));
    EXPECT_TRUE(spec.stops.empty());

    const svgscene::Node* g = doc.model->resolve(doc.model->find_self("Gradient/g"));
    ASSERT_NE(g, nullptr);
    const auto stops = idml::gradient_svg_stops(*doc.model, *g);
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_DOUBLE_EQ(stops[0].offset, 0);
    EXPECT_DOUBLE_EQ(stops[1].opacity, 0);
    EXPECT_TRUE(stops[1].none);
    EXPECT_DOUBLE_EQ(stops[2].offset, 1);
    EXPECT_DOUBLE_EQ(stops[2].midpoint, 100);
    EXPECT_DOUBLE_EQ(stops[2].opacity, 1);
}

svgscene::Node parse_element(const std::string& text) {
    svgscene::Document doc = svgscene::parse_document(text);
    const svgscene::Node* first = svgscene::Node::first_element_child(&doc.root);
    return first ? *first : svgscene::Node{};
}

TEST(GradientSwatch, RoundTripsThroughTheProxySvg) {
    idml::proxy::GradientSpec spec;
    spec.radial = false;
    spec.stops = {{0, 50, "#ff0000", false, "Color/Red"},
                  {40, 30, "", true, "Swatch/None"},
                  {100, 70, "#0000ff", false, "Color/Blue"}};
    std::string svg;
    idml::gradient_to_svg(svg, "idmlgrad_x", spec, {10, 20, 50, 30, 0, 0}, {});
    idml::proxy::GradientSpec back;
    idml::GradientGeometry geometry;
    ASSERT_TRUE(idml::gradient_from_svg(parse_element(svg), back, geometry));
    EXPECT_TRUE(idml::same_gradient(spec, back));
    ASSERT_EQ(back.stops.size(), 3u);  // the derived midpoint stops are skipped
    EXPECT_EQ(back.stops[1].color, "#ffffff");
    EXPECT_TRUE(back.stops[0].stop_color.empty());
    EXPECT_NEAR(geometry.start_x, 10, 1e-9);
    EXPECT_NEAR(geometry.start_y, 20, 1e-9);
    EXPECT_NEAR(geometry.length, 50, 1e-9);
    EXPECT_NEAR(geometry.angle, 30, 1e-9);

    spec.radial = true;
    idml::gradient_to_svg(svg, "r", spec, {5, 6, 40, 0, 20, 90}, {});
    ASSERT_TRUE(idml::gradient_from_svg(parse_element(svg), back, geometry));
    EXPECT_TRUE(back.radial);
    EXPECT_NEAR(geometry.length, 40, 1e-9);
    EXPECT_NEAR(geometry.hilite_length, 20, 1e-9);
    EXPECT_NEAR(geometry.hilite_angle, 90, 1e-9);
    EXPECT_TRUE(idml::same_gradient(spec, back));
}

TEST(GradientSwatch, SvgReadingEdges) {
    idml::proxy::GradientSpec spec;
    idml::GradientGeometry g;
    EXPECT_FALSE(idml::gradient_from_svg(parse_element("<pattern/>"), spec, g));
    EXPECT_FALSE(idml::gradient_from_svg(
        parse_element("<linearGradient><stop offset=\"0.5\" stop-color=\"#fff\" "
                      "data-ovra-derived=\"midpoint\"/></linearGradient>"),
        spec, g));
    ASSERT_TRUE(idml::gradient_from_svg(
        parse_element("<linearGradient x1=\"3\" y1=\"4\" x2=\"3\" y2=\"4\"><stop offset=\"2\" "
                      "stop-color=\"#ABC\" data-idml-midpoint=\"20\"/><stop stop-color=\"red\" "
                      "data-idml-midpoint=\"20\"/></linearGradient>"),
        spec, g));
    EXPECT_DOUBLE_EQ(g.length, 0);
    EXPECT_DOUBLE_EQ(g.angle, 0);
    EXPECT_DOUBLE_EQ(spec.stops[0].location, 100);
    EXPECT_DOUBLE_EQ(spec.stops[0].midpoint, 50);  // the first stop has no midpoint
    EXPECT_EQ(spec.stops[0].color, "#aabbcc");
    EXPECT_EQ(spec.stops[1].color, "#000000");
    EXPECT_DOUBLE_EQ(spec.stops[1].midpoint, 20);
    ASSERT_TRUE(idml::gradient_from_svg(
        parse_element("<radialGradient cx=\"1\" cy=\"1\" r=\"5\" fx=\"1\"><stop/></radialGradient>"),
        spec, g));
    EXPECT_DOUBLE_EQ(g.hilite_length, 0);
    EXPECT_DOUBLE_EQ(g.hilite_angle, 0);
}

TEST(GradientSwatch, DefaultGeometry) {
    struct Case {
        idml::Rect bounds;
        bool radial;
        double angle, x, y, length;
    } cases[] = {
        {{0, 0, 100, 50}, false, 0, 0, 50, 100},   {{0, 0, 100, 50}, false, 45, 0, 50, 106.06601717798213},
        {{0, 0, 100, 50}, false, 90, 0, 50, 50},   {{0, 0, 100, 50}, false, 180, 100, 50, 100},
        {{0, 0, 100, 50}, false, 270, 0, 0, 50},   {{0, 0, 100, 50}, true, 0, 50, 25, 50},
        {{0, 0, 0, 0}, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        double x = -1, y = -1, length = -1;
        idml::default_gradient_geometry(c.bounds, c.radial, c.angle, x, y, length);
        SCOPED_TRACE(testing::Message() << c.angle << (c.radial ? " radial" : ""));
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        EXPECT_NEAR(length, c.length, 1e-9);
    }
}

TEST(GradientSwatch, Comparison) {
    idml::proxy::GradientSpec a;
    a.stops = {{0, 50, "#ff0000", false, "x"}, {100, 50, "#000000", true, ""}};
    idml::proxy::GradientSpec b = a;
    b.stops[0].stop_color = "y";
    b.stops[1].color = "#123456";  // ignored on a no-paint stop
    b.stops[0].location = 0.0000005;
    EXPECT_TRUE(idml::same_gradient(a, b));
    b.stops[0].location = 0.00001;
    EXPECT_FALSE(idml::same_gradient(a, b));
    b = a;
    b.radial = true;
    EXPECT_FALSE(idml::same_gradient(a, b));
    b = a;
    b.stops.pop_back();
    EXPECT_FALSE(idml::same_gradient(a, b));
}

TEST(GradientSwatch, ElementText) {
    idml::proxy::GradientSpec spec;
    spec.stops = {{0, 50, "#ff0000", false, ""}, {100, 37.5, "#000000", false, ""}};
    EXPECT_EQ(idml::named_gradient_xml("Gradient/u9", "Sky", spec, {"Color/Red"}, "\n\t\t"),
              "<Gradient Self=\"Gradient/u9\" Type=\"Linear\" Name=\"Sky\" ColorEditable=\"true\" "
              "ColorRemovable=\"true\" Visible=\"true\" SwatchCreatorID=\"7937\" "
              "SwatchColorGroupReference=\"n\">\n"
              "\t\t<GradientStop Self=\"u9GradientStop0\" StopColor=\"Color/Red\" Location=\"0\" />\n"
              "\t\t<GradientStop Self=\"u9GradientStop1\" StopColor=\"\" Location=\"100\" "
              "Midpoint=\"37.5\" />\n"
              "\t</Gradient>");
    spec.radial = true;
    const std::string unnamed =
        idml::unnamed_gradient_xml("Gradient/a&'b", spec, {"Color/\"q\"", "<x>"}, "");
    EXPECT_NE(unnamed.find("Self=\"Gradient/a&amp;&apos;b\" Type=\"Radial\" Name=\"$ID/\""),
              std::string::npos);
    EXPECT_NE(unnamed.find("Visible=\"false\""), std::string::npos);
    EXPECT_NE(unnamed.find("StopColor=\"Color/&quot;q&quot;\""), std::string::npos);
    EXPECT_NE(unnamed.find("StopColor=\"&lt;x&gt;\""), std::string::npos);
    EXPECT_EQ(idml::gradient_self_for_name("50%"), "Gradient/50%25");
    EXPECT_EQ(qv::xml_escape_entities("a&<>\"'\tz"), "a&amp;&lt;&gt;&quot;&apos;\tz");
}

TEST(GradientSwatch, StopSelfsOfSimilarlyNamedGradientsDiffer) {
    idml::proxy::GradientSpec spec;
    spec.stops = {{0, 50, "#ff0000", false, ""}};
    const std::string nested = idml::named_gradient_xml(
        idml::gradient_self_for_name("Blue/Sky"), "Blue/Sky", spec, {}, "");
    const std::string plain =
        idml::named_gradient_xml(idml::gradient_self_for_name("Sky"), "Sky", spec, {}, "");
    EXPECT_NE(nested.find("Self=\"Blue/SkyGradientStop0\""), std::string::npos);
    EXPECT_NE(plain.find("Self=\"SkyGradientStop0\""), std::string::npos);
    EXPECT_EQ(idml::gradient_stop_self_stem("u12"), "u12");
}

}  // namespace
