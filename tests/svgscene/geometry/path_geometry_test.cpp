#include "svgscene/geometry/path_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "svgscene/geometry/path_data.h"

using namespace svgscene;

TEST(ArcToCubics, CubicCountFollowsRadiusAndTolerance) {
    struct Case {
        Point end;
        double r;
        double tolerance;
        std::size_t cubics;
    };
    const Case cases[] = {
        {{200, 0}, 100, 0.01, 3},    // half circle r 100
        {{200, 0}, 100, 0, 2},
        {{200, 0}, 100, 0.03, 2},
        {{2000, 0}, 1000, 0.01, 4},  // half circle r 1000
        {{100, 100}, 100, 0.01, 2},  // quarter circle r 100
    };
    for (const Case& c : cases) {
        std::vector<Cubic> out;
        arc_to_cubics({0, 0}, c.r, c.r, 0, false, true, c.end, out, c.tolerance);
        EXPECT_EQ(out.size(), c.cubics) << c.r << " at " << c.tolerance;
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().p3.x, c.end.x);  // ends exactly on the given point
        EXPECT_EQ(out.back().p3.y, c.end.y);
    }
}

TEST(ArcToCubics, DegenerateArcs) {
    std::vector<Cubic> out;
    arc_to_cubics({1, 1}, 5, 5, 0, false, true, {1, 1}, out, 0.01);
    EXPECT_TRUE(out.empty());
    arc_to_cubics({0, 0}, 0, 5, 0, false, true, {9, 0}, out, 0.01);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out[0].c1.x, 3);
    EXPECT_DOUBLE_EQ(out[0].c2.x, 6);
    // Radii too small for the chord grow to fit: a half circle of radius 5.
    const Rect box = parse_path_data("M0 0 A1 1 0 0 1 10 0").bounds();
    EXPECT_NEAR(box.bottom - box.top, 5, 0.01);
    EXPECT_NEAR(box.right - box.left, 10, 1e-9);
}

TEST(PathBounds, CurveExtremaNotControlPoints) {
    struct Case {
        const char* d;
        Rect box;
    };
    const Case cases[] = {
        {"M 0 0 C 0 -10 10 -10 10 0", {0, -7.5, 10, 0}},
        {"M 5 5", {5, 5, 5, 5}},
        {"M 0 0 Q 5 10 10 0", {0, 0, 10, 5}},
        {"M 0 0 L 10 0 Z M 20 20", {0, 0, 20, 20}},
    };
    for (const Case& c : cases) {
        const Rect b = parse_path_data(c.d).bounds();
        EXPECT_NEAR(b.left, c.box.left, 1e-9) << c.d;
        EXPECT_NEAR(b.top, c.box.top, 1e-9) << c.d;
        EXPECT_NEAR(b.right, c.box.right, 1e-9) << c.d;
        EXPECT_NEAR(b.bottom, c.box.bottom, 1e-9) << c.d;
    }
    EXPECT_TRUE(Path{}.bounds().is_empty());
}

TEST(PathFlatten, PolylinesAndCloseContinuation) {
    auto lines = parse_path_data("M 0 0 L 10 0").flatten(0.25);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 2u);
    EXPECT_TRUE(parse_path_data("M 5 5").flatten(0.25).empty());
    EXPECT_TRUE(parse_path_data("M 0 0 A 5 5 0 0 1 0 0").flatten(0.25).empty());
    EXPECT_TRUE(parse_path_data("M 0 0 A 5 5 0 0 1 0 0").to_cubics(0.01).empty());

    lines = parse_path_data("M 0 0 L 10 0 L 10 10 Z L 5 5").flatten(0);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<Point> expected{{0, 0}, {10, 0}, {10, 10}, {0, 0}, {5, 5}};
    ASSERT_EQ(lines[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[0][i].x, expected[i].x);
        EXPECT_EQ(lines[0][i].y, expected[i].y);
    }
}

TEST(PathFlatten, NonFiniteCoordinatesStopSubdividing) {
    // 1e999 reads as infinity; such a cubic can never become flat and used to be split 2^24
    // times. It must now end after a handful of points.
    const Path p = parse_path_data(
        "M 0 0 C 1e999 0 10 10 20 0 C 30 0 40 -1e999 50 0 C 1e300 1e300 -1e300 1e300 0 0");
    const auto lines = p.flatten(0.1);
    std::size_t points = 0;
    for (const auto& l : lines) points += l.size();
    EXPECT_LT(points, 100u);
    std::vector<Point> out;
    flatten_cubic(Cubic{{0, 0}, {NAN, 0}, {1, 1}, {2, 0}}, 0.1, out, 0);
    EXPECT_EQ(out.size(), 1u);
    std::vector<Cubic> arc;
    arc_to_cubics({0, 0}, std::numeric_limits<double>::infinity(), 5, 0, false, true, {10, 0}, arc, 0.01);
    EXPECT_EQ(arc.size(), 1u);
}

TEST(PathContains, EvenOddAndNonZero) {
    const Path square = parse_path_data("M0 0 H10 V10 H0 Z");
    EXPECT_TRUE(square.contains({5, 5}, false, 0.05));
    EXPECT_FALSE(square.contains({15, 5}, false, 0.05));

    const Path two = parse_path_data("M0 0 H10 V10 H0 Z M20 0 H30 V10 H20 Z");
    for (bool eo : {false, true}) {
        EXPECT_TRUE(two.contains({5, 5}, eo, 0.05));
        EXPECT_TRUE(two.contains({25, 5}, eo, 0.05));
    }
    const Path nested = parse_path_data("M0 0 H30 V30 H0 Z M10 10 H20 V20 H10 Z");
    EXPECT_TRUE(nested.contains({15, 15}, false, 0.05));
    EXPECT_FALSE(nested.contains({15, 15}, true, 0.05));
}

TEST(PathTransform, TranslationInPlaceAndArcsAsCubics) {
    Path p = parse_path_data("M 0 0 L 1 1");
    const Segment* before = p.segments.data();
    p.transform(Mat3::translate(5, 5), 0.01);
    EXPECT_EQ(p.segments.data(), before);  // not rebuilt
    EXPECT_EQ(p.to_path_data(), "M 5 5 L 6 6");

    Path arc = parse_path_data("M 0 0 A 100 100 0 0 1 200 0");
    std::vector<Cubic> own;
    arc_to_cubics({0, 0}, 100, 100, 0, false, true, {200, 0}, own, 0.01 / std::sqrt(8.0));
    arc.transform(Mat3::scale(2, 2), 0.01);
    ASSERT_EQ(arc.segments.size(), 1 + own.size());
    EXPECT_EQ(arc.segments[1].kind, SegmentKind::cubic);
    EXPECT_DOUBLE_EQ(arc.segments.back().p3.x, 400);
    EXPECT_DOUBLE_EQ(arc.segments[1].p1.x, 2 * own[0].c1.x);

    Path closed = parse_path_data("M 1 1 A 5 5 0 0 1 1 1 Z");
    closed.transform(Mat3::scale(2, 2), 0.01);
    ASSERT_EQ(closed.segments.size(), 3u);
    EXPECT_EQ(closed.segments[1].kind, SegmentKind::line);
    EXPECT_EQ(closed.segments[1].p1.x, 2);
}

TEST(PathFlatten, HugeFiniteCoordinatesStayWithinBudget) {
    // Each of these cubics alone would subdivide into 2^24 points at this tolerance.
    std::string d = "M0 0";
    for (int i = 0; i < 64; ++i) d += " C 1e100 0 -1e100 1e100 0 1";
    const auto lines = parse_path_data(d).flatten(0.5);
    std::size_t points = 0;
    for (const auto& l : lines) points += l.size();
    EXPECT_LE(points, kMaxFlattenPoints + 64);
}
