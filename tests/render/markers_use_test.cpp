// Markers and use instances: marker vertices and orientations as data, placement by pixels,
// use and symbol placement, and scenes whose instances nest, fan out or lead back to themselves.
#include <gtest/gtest.h>

#include <cmath>

#include "render/markers.h"
#include "render/render_context.h"
#include "svgscene/geometry/path_data.h"
#include "tests/render/render_fixture.h"

namespace {

using render_test::near;
using render_test::render_svg;
using render_test::svg_doc;

constexpr double kDeg = M_PI / 180;

svgscene::Path outline(const std::string& d) { return svgscene::parse_path_data(d); }

TEST(Markers, VerticesAndAngles) {
    struct V {
        double x, y, angle_deg;
    };
    struct Case {
        const char* name;
        const char* d;
        std::vector<V> want;  // the auto orientation at each vertex
    } cases[] = {
        {"open", "M0 0 L10 0", {{0, 0, 0}, {10, 0, 0}}},
        {"corner bisector", "M0 0 L10 0 L10 10", {{0, 0, 0}, {10, 0, 45}, {10, 10, 90}}},
        {"closed", "M0 0 L10 0 L10 10 Z", {{0, 0, 0}, {10, 0, 45}, {10, 10, 157.5}, {0, 0, -135}}},
        {"reversing", "M0 0 L10 0 L0 0", {{0, 0, 0}, {10, 0, 0}, {0, 0, 180}}},
        {"single move", "M5 5", {{5, 5, 0}}},
        {"quadratic", "M0 0 Q10 0 10 10", {{0, 0, 0}, {10, 10, 90}}},
        {"cubic with a zero handle", "M0 0 C0 0 10 0 10 10", {{0, 0, 0}, {10, 10, 90}}},
        {"arc", "M0 0 A10 10 0 0 1 20 0", {{0, 0, -90}, {20, 0, 90}}},
        {"zero-length close adds nothing", "M0 0 L10 0 L0 0 Z", {{0, 0, 0}, {10, 0, 0}, {0, 0, 180}}},
    };
    for (const Case& c : cases) {
        std::vector<svgscene::MarkerVertex> v = svgscene::marker_vertices(outline(c.d));
        ASSERT_EQ(v.size(), c.want.size()) << c.name;
        for (std::size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(v[i].x, c.want[i].x, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(v[i].y, c.want[i].y, 1e-9) << c.name << " " << i;
            double a = v[i].angle(i == 0, 0, 0) / kDeg;
            double diff = std::remainder(a - c.want[i].angle_deg, 360.0);
            EXPECT_NEAR(diff, 0, 1e-6) << c.name << " vertex " << i << " angle " << a;
        }
    }
    // The closed square: the first vertex keeps only its out angle.
    auto closed = svgscene::marker_vertices(outline("M0 0 L10 0 L10 10 Z"));
    EXPECT_FALSE(closed[0].has_in);
    EXPECT_TRUE(closed[0].has_out);

    svgscene::Document doc = svgscene::parse_document(svg_doc(
        R"x(<marker id="a" orient="auto-start-reverse"/><marker id="b" orient=" 45deg"/><marker id="c"/><marker id="d" orient="AUTO"/>)x"));
    const svgscene::Node& svg = doc.root.children[0];
    svgscene::MarkerVertex first;
    first.has_out = true;
    first.out_angle = 0.5;
    EXPECT_NEAR(svgscene::marker_orientation(svg.children[0], first, true), 0.5 + M_PI, 1e-12);
    EXPECT_NEAR(svgscene::marker_orientation(svg.children[0], first, false), 0.5, 1e-12);
    EXPECT_NEAR(svgscene::marker_orientation(svg.children[1], first, true), 45 * kDeg, 1e-12);
    EXPECT_EQ(svgscene::marker_orientation(svg.children[2], first, true), 0);
    EXPECT_NEAR(svgscene::marker_orientation(svg.children[3], first, true), 0.5, 1e-12);
}

std::string arrow_scene(const std::string& marker_attrs, const std::string& path_attrs) {
    return svg_doc(R"x(<defs><marker id="m" markerWidth="10" markerHeight="2" refY="1" )x" + marker_attrs +
                       R"x(><rect width="10" height="2" fill="red"/></marker></defs><path d="M20 20 L40 20" stroke="black" )x" +
                       path_attrs + "/>",
                   80, 60);
}

TEST(Markers, PlacementPerOrientAndUnits) {
    struct Case {
        const char* name;
        std::string marker, path;
        std::vector<std::pair<int, int>> red, white;
    } cases[] = {
        {"auto at the end", R"x(orient="auto" markerUnits="userSpaceOnUse")x", R"x(marker-end="url(#m)")x", {{45, 20}}, {{15, 20}, {40, 25}}},
        {"fixed 90", R"x(orient="90" markerUnits="userSpaceOnUse")x", R"x(marker-end="url(#m)")x", {{40, 25}}, {{45, 20}}},
        {"start reversed", R"x(orient="auto-start-reverse" markerUnits="userSpaceOnUse")x", R"x(marker-start="url(#m)")x", {{15, 20}}, {{25, 23}}},
        {"stroke-width units", R"x(orient="auto")x", R"x(marker-end="url(#m)" stroke-width="3")x", {{60, 20}, {68, 22}}, {{72, 20}}},
        {"mid only on inner vertices", R"x(markerUnits="userSpaceOnUse")x", R"x(style="marker-mid:url(#m)")x", {}, {{45, 20}, {25, 23}}},
    };
    for (const Case& c : cases) {
        auto r = render_svg(arrow_scene(c.marker, c.path), 80, 60);
        for (auto [x, y] : c.red) EXPECT_TRUE(near(r.surface->pixel(x, y), 0xFFFF0000, 2)) << c.name << " " << x << "," << y;
        for (auto [x, y] : c.white) EXPECT_TRUE(near(r.surface->pixel(x, y), 0xFFFFFFFF, 2)) << c.name << " " << x << "," << y;
    }
}

TEST(Markers, ViewBoxOverflowSizeAndShapesWithoutMarkers) {
    std::string body = R"x(<defs>
        <marker id="clip" markerWidth="10" markerHeight="10" viewBox="0 0 1 1" markerUnits="userSpaceOnUse"><rect width="3" height="1" fill="red"/></marker>
        <marker id="open" markerWidth="10" markerHeight="10" viewBox="0 0 1 1" markerUnits="userSpaceOnUse" style="overflow: visible"><rect width="3" height="1" fill="blue"/></marker>
        <marker id="empty" markerWidth="0"><rect width="30" height="30" fill="green"/></marker>
        <marker id="three" markerWidth="x" markerUnits="userSpaceOnUse"><rect width="30" height="30" fill="lime"/></marker>
      </defs>
      <path d="M10 10 h1" fill="none" marker-start="url(#clip)"/>
      <path d="M10 40 h1" fill="none" marker-start="url(#open)"/>
      <path d="M50 10 h1" fill="none" marker-start="url(#empty)"/>
      <path d="M50 40 h1" fill="none" marker-start="url(#three)"/>
      <rect x="70" y="70" width="5" height="5" marker-start="url(#three)" fill="none"/>)x";
    auto r = render_svg(svg_doc(body, 100, 100), 100, 100);
    EXPECT_TRUE(near(r.surface->pixel(15, 15), 0xFFFF0000, 2));
    EXPECT_TRUE(near(r.surface->pixel(25, 15), 0xFFFFFFFF, 2));  // clipped to the marker box
    EXPECT_TRUE(near(r.surface->pixel(35, 45), 0xFF0000FF, 2));  // overflow visible
    EXPECT_TRUE(near(r.surface->pixel(55, 15), 0xFFFFFFFF, 2));  // width 0 draws nothing
    EXPECT_TRUE(near(r.surface->pixel(51, 41), 0xFF00FF00, 2));  // unreadable width is 3
    EXPECT_TRUE(near(r.surface->pixel(55, 45), 0xFFFFFFFF, 2));
    EXPECT_TRUE(near(r.surface->pixel(71, 71), 0xFFFFFFFF, 2));  // rectangles get no markers
}

TEST(Use, PlacementSymbolsOpacityAndReferences) {
    std::string body = R"x(<defs>
        <rect id="r" width="5" height="5" fill="red"/>
        <symbol id="s" viewBox="0 0 10 10"><rect width="10" height="10" fill="blue"/><rect y="10" width="10" height="5" fill="green"/></symbol>
        <symbol id="open" viewBox="0 0 10 10" overflow="visible"><rect y="10" width="10" height="5" fill="green"/></symbol>
        <g id="half" opacity="0.5"><rect width="5" height="5" fill="black"/></g>
        <clipPath id="left"><rect width="12" height="100"/></clipPath>
      </defs>
      <use href="#r" x="10" y="20"/>
      <use href="r" x="30" y="20"/>
      <use xlink:href="#r" x="10" y="30" clip-path="url(#left)"/>
      <use href="#s" y="40" width="100" height="50"/>
      <use href="#open" y="100" width="100" height="50"/>
      <use href="#half" x="50" opacity="0.2"/>
      <use href="#missing"/>)x";
    auto r = render_svg("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                        "width=\"100\" height=\"160\">" + body + "</svg>", 100, 160);
    auto at = [&](int x, int y, std::uint32_t c) {
        EXPECT_TRUE(near(r.surface->pixel(x, y), c, 2)) << x << "," << y << " " << std::hex << r.surface->pixel(x, y);
    };
    at(12, 22, 0xFFFF0000);
    at(32, 22, 0xFFFF0000);
    at(11, 32, 0xFFFF0000);
    at(13, 32, 0xFFFFFFFF);  // the clip is in the use's coordinates, before the shift
    at(30, 60, 0xFF0000FF);  // symbol scaled by 5, centred: 25..75
    at(20, 60, 0xFFFFFFFF);
    at(50, 100, 0xFFFFFFFF); // clipped to the instance box
    at(50, 155, 0xFF008000); // overflow visible: the strip below shows
    at(52, 2, 0xFF808080);   // the group's opacity applies, the use's does not
    EXPECT_EQ(r.stats.notes["use-unresolved"], 1);
    EXPECT_EQ(r.stats.uses, 6);
}

TEST(Use, UseOfItsParentDrawsThirtyTwoLevels) {
    auto r = render_svg(svg_doc(R"x(<g id="p"><rect width="1" height="1"/><use href="#p" x="1"/></g>)x", 40, 4), 40, 4);
    EXPECT_EQ(r.stats.uses, 32);
    EXPECT_TRUE(near(r.surface->pixel(32, 0), 0xFF000000, 0));
    EXPECT_TRUE(near(r.surface->pixel(33, 0), 0xFFFFFFFF, 0));
    EXPECT_EQ(r.stats.notes.count(svgscene::kNoteInstanceBudget), 0u);
}

std::string fan_out(int levels, int ways) {
    std::string defs;
    for (int i = 0; i < levels; ++i) {
        defs += "<g id=\"l" + std::to_string(i) + "\">";
        for (int k = 0; k < ways; ++k) defs += "<use href=\"#l" + std::to_string(i + 1) + "\"/>";
        defs += "</g>";
    }
    defs += "<rect id=\"l" + std::to_string(levels) + "\" width=\"2\" height=\"2\"/>";
    return "<defs>" + defs + "</defs><use href=\"#l0\"/>";
}

std::string long_path(int vertices, const std::string& attrs) {
    std::string d = "M0 0";
    for (int i = 1; i < vertices; ++i) d += " L" + std::to_string(i % 40) + " " + std::to_string((i / 40) % 40);
    return "<path d=\"" + d + "\" fill=\"none\" stroke=\"black\" " + attrs + "/>";
}

TEST(Instances, FanOutAndCyclesFinishWithinTheBudget) {
    struct Case {
        const char* name;
        std::string body;
        bool budget_note;
    } cases[] = {
        {"two uses of self", R"x(<g id="s"><rect width="2" height="2"/><use href="#s"/><use href="#s"/></g>)x", true},
        {"ten-way fan-out over eight levels", fan_out(8, 10), true},
        {"self-referencing marker",
         R"x(<marker id="m" markerUnits="userSpaceOnUse"><path d="M0 0 L2 0 L2 2" stroke="red" marker-mid="url(#m)" marker-end="url(#m)"/></marker><path d="M5 5 L20 5 L20 20" stroke="black" marker-mid="url(#m)"/>)x",
         false},
        {"marker through use",
         R"x(<path id="p" d="M0 0 L2 0 L2 2" stroke="red" marker-end="url(#m)"/><marker id="m" markerUnits="userSpaceOnUse"><use href="#p"/></marker><use href="#p" x="10" y="10"/>)x",
         false},
        {"long path whose marker holds such a path",
         "<marker id=\"m\" markerUnits=\"userSpaceOnUse\">" + long_path(100000, "marker-mid=\"url(#m)\"") +
             "</marker>" + long_path(100000, "marker-mid=\"url(#m)\""),
         true},
    };
    for (const Case& c : cases) {
        // The work is bounded by the budget; a runaway pass would meet ctest's timeout.
        auto r = render_svg(svg_doc(c.body, 40, 40), 40, 40);
        EXPECT_LE(r.stats.uses + r.stats.markers, svgscene::DrawGuard::kInstanceBudget) << c.name;
        EXPECT_EQ(r.stats.notes.count(svgscene::kNoteInstanceBudget), c.budget_note ? 1u : 0u) << c.name;
        if (c.budget_note) {
            EXPECT_EQ(r.stats.notes[svgscene::kNoteInstanceBudget], 1) << c.name;
        }
        EXPECT_TRUE(r.cairo_ok) << c.name;
    }
}

}  // namespace
