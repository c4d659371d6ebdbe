// The SVG path reader: the command set, implicit repeats, closing, arcs; a drawing command after
// a close starts a new subpath at the closed one's start, and numbers beyond the double range or
// radii that overflow never reach the arc's segment count.
#include <gtest/gtest.h>

#include <cmath>

#include "projection/items/path_text.h"

using idml::PathGeometry;
using idml::proxy::parse_svg_path_into;

namespace {

std::vector<std::pair<double, double>> anchors(const PathGeometry& g, std::size_t sub) {
    std::vector<std::pair<double, double>> out;
    for (const idml::PathPoint& p : g.subpaths[sub]) out.emplace_back(p.anchor.x, p.anchor.y);
    return out;
}

bool all_finite(const PathGeometry& g) {
    for (const auto& sub : g.subpaths)
        for (const idml::PathPoint& p : sub)
            for (double v : {p.anchor.x, p.anchor.y, p.left.x, p.left.y, p.right.x, p.right.y})
                if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

TEST(PathText, ReadsTheCommandSet) {
    const struct {
        const char* d;
        bool ok;
        std::vector<std::size_t> sizes;  // points per subpath
        std::vector<bool> open;
    } cases[] = {
        {"M0 0 L10 0 L10 10 Z", true, {3}, {false}},
        {"M0,0 10,0 10,10", true, {3}, {true}},
        {"M0 0 L10 0 L0 0 Z", true, {2}, {false}},
        {"M0 0 A10 10 0 0 1 20 0", true, {3}, {true}},
        {"M0 0 a10,10 0 0110,10", true, {2}, {true}},
        {"M5 5", true, {1}, {true}},
        {"M0 0 h10 v10 H0 z m1 1 l2 2", true, {4, 2}, {false, true}},
        // A drawing command after a close: a closed subpath and an open one from (0, 0).
        {"M0 0 L10 0 Z L5 5", true, {2, 2}, {false, true}},
        {"M0 0 L10 0 z l5 5", true, {2, 2}, {false, true}},
        // Numbers straight after a close still fail.
        {"M0 0 L10 0 Z 5 5", false, {2}, {false}},
        {"", false, {}, {}},
        {"L5 5", false, {}, {}},
        {"5 5", false, {}, {}},
        {"M0 0 X5", false, {}, {}},
        {"M0 0 L1e 2", false, {}, {}},
        {"M0 0 A10 10 0 2 1 5 5", false, {}, {}},
        {"M0 0 L", false, {}, {}},
        // Numbers that do not read as finite doubles fail the read.
        {"M0 0 L1e999 0", false, {}, {}},
        {"M0 0 A1e999 1 0 0 1 5 5", false, {}, {}},
        {"M-1e999 0", false, {}, {}},
        // Finite numbers whose relative sums or reflections overflow fail too.
        {"M1e308 0 l1e308 0", false, {}, {}},
        {"M0 0 C1e308 0 1e308 0 1e308 0 s-1e308 0 1 1", false, {}, {}},
        {"M1e308 1 h1e308", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.d);
        PathGeometry g;
        EXPECT_EQ(parse_svg_path_into(c.d, g), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(all_finite(g));
            if (!c.sizes.empty()) {
                EXPECT_EQ(g.subpaths.size(), c.sizes.size());
            }
            continue;
        }
        ASSERT_EQ(g.subpaths.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(g.subpaths[i].size(), c.sizes[i]);
            EXPECT_EQ(g.open[i], c.open[i]);
            EXPECT_EQ(g.subpath_nodes[i], 0u);
        }
        EXPECT_TRUE(all_finite(g));
    }
}

TEST(PathText, PointsAndControlPoints) {
    PathGeometry g;
    ASSERT_TRUE(parse_svg_path_into("m10 10 l5 0", g));
    EXPECT_EQ(anchors(g, 0), (std::vector<std::pair<double, double>>{{10, 10}, {15, 10}}));
    ASSERT_TRUE(parse_svg_path_into("M0 0 C0 10 10 10 10 0 S20 -10 20 0", g));
    EXPECT_EQ(g.subpaths[0][1].right.x, 10);
    EXPECT_EQ(g.subpaths[0][1].right.y, -10);
    ASSERT_TRUE(parse_svg_path_into("M0 0 Q5 10 10 0", g));
    EXPECT_DOUBLE_EQ(g.subpaths[0][0].right.x, 10.0 / 3);
    EXPECT_DOUBLE_EQ(g.subpaths[0][0].right.y, 20.0 / 3);
    EXPECT_DOUBLE_EQ(g.subpaths[0][1].left.x, 20.0 / 3);
    EXPECT_DOUBLE_EQ(g.subpaths[0][1].left.y, 20.0 / 3);
    ASSERT_TRUE(parse_svg_path_into("M0 0 L10 0 Z L5 5", g));
    EXPECT_EQ(anchors(g, 1), (std::vector<std::pair<double, double>>{{0, 0}, {5, 5}}));
    // A half circle is two quarter arcs ending exactly at the end point.
    ASSERT_TRUE(parse_svg_path_into("M0 0 A10 10 0 0 1 20 0", g));
    EXPECT_EQ(g.subpaths[0].back().anchor.x, 20);
    EXPECT_EQ(g.subpaths[0].back().anchor.y, 0);
    EXPECT_NEAR(g.subpaths[0][1].anchor.x, 10, 1e-9);
    EXPECT_NEAR(std::fabs(g.subpaths[0][1].anchor.y), 10, 1e-9);
}

TEST(PathText, OverflowingArcsDegenerateToACornerPoint) {
    const char* cases[] = {
        "M0 0 A1e300 1e300 0 0 1 1e300 1e300",
        "M-1e308 -1e308 A1e-300 1e300 45 1 0 1e308 1e308",
        "M0 0 A1e200 1e-200 30 1 1 1e300 -1e300",
    };
    for (const char* d : cases) {
        SCOPED_TRACE(d);
        PathGeometry g;
        ASSERT_TRUE(parse_svg_path_into(d, g));
        EXPECT_TRUE(all_finite(g));
        EXPECT_LE(g.subpaths[0].size(), 5u);  // at most four arc segments
    }
}

TEST(PathText, ShapeBuilders) {
    const PathGeometry line = idml::proxy::line_path_geometry(1, 2, 3, 4);
    EXPECT_TRUE(line.open[0]);
    EXPECT_EQ(anchors(line, 0), (std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}));
    const PathGeometry r = idml::proxy::rect_path_geometry(0, 0, 10, 5);
    EXPECT_FALSE(r.open[0]);
    EXPECT_EQ(anchors(r, 0),
              (std::vector<std::pair<double, double>>{{0, 0}, {0, 5}, {10, 5}, {10, 0}}));
    const PathGeometry e = idml::proxy::ellipse_path_geometry(0, 0, 10, 20);
    ASSERT_EQ(e.subpaths[0].size(), 4u);
    EXPECT_EQ(e.subpaths[0][0].anchor.x, -10);
    EXPECT_DOUBLE_EQ(e.subpaths[0][0].left.y, 0.5522847498307936 * 20);
    EXPECT_DOUBLE_EQ(e.subpaths[0][1].right.x, 0.5522847498307936 * 10);
}
