// Contour measures and the path samplers built over them.
#include "text/shaping/arc_sampler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "svgscene/geometry/path_data.h"

namespace svgscene {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(ContourMeasure, CircleIsExactAndTangentFollows) {
    // Two half arcs of radius 100 about the origin, closed.
    const auto contours =
        path_contours(parse_path_data("M100 0 A100 100 0 0 1 -100 0 A100 100 0 0 1 100 0Z"));
    ASSERT_EQ(contours.size(), 1u);
    const gfx::ContourMeasure& m = contours[0];
    EXPECT_TRUE(m.closed());
    EXPECT_NEAR(m.length(), 2 * kPi * 100, 1e-6);
    for (int i = 0; i <= 40; ++i) {
        const double d = m.length() * i / 40;
        double x = 0, y = 0, tx = 0, ty = 0;
        ASSERT_TRUE(m.position_tangent(d, x, y, tx, ty));
        EXPECT_NEAR(std::hypot(x, y), 100, 1e-6);
        const double angle = d / 100;  // clockwise in y-down = increasing angle
        EXPECT_NEAR(x, 100 * std::cos(angle), 1e-6);
        EXPECT_NEAR(y, 100 * std::sin(angle), 1e-6);
        EXPECT_NEAR(tx, -std::sin(angle), 1e-6);
        EXPECT_NEAR(ty, std::cos(angle), 1e-6);
    }
}

TEST(ContourMeasure, ClampsAndFlattens) {
    gfx::ContourMeasure m({{0, 0, 10, 0, 20, 0, 30, 0}, {30, 0, 30, 0, 30, 0, 30, 0}}, false);
    EXPECT_DOUBLE_EQ(m.length(), 30);
    double x = 0, y = 0, tx = 0, ty = 0;
    ASSERT_TRUE(m.position_tangent(-5, x, y, tx, ty));
    EXPECT_DOUBLE_EQ(x, 0);
    ASSERT_TRUE(m.position_tangent(std::nan(""), x, y, tx, ty));
    EXPECT_DOUBLE_EQ(x, 0);
    ASSERT_TRUE(m.position_tangent(99, x, y, tx, ty));
    EXPECT_NEAR(x, 30, 1e-9);
    EXPECT_EQ(m.flatten(0.25).size(), 4u);
    gfx::ContourMeasure empty({{5, 5, 5, 5, 5, 5, 5, 5}}, false);
    EXPECT_TRUE(empty.empty());
    EXPECT_FALSE(empty.position_tangent(1, x, y, tx, ty));
}

TEST(ContourSampler, FactoryCases) {
    struct Case {
        const char* d;
        bool made;
        double length;
    };
    const Case cases[] = {
        {"", false, 0},
        {"nonsense", false, 0},
        {"M10 10", false, 0},
        {"M10 10 M20 20", false, 0},
        {"M5 5 C5 5 5 5 5 5", false, 0},        // a curve of zero length
        {"M0 0 C0 0 100 0 100 0", true, 100},   // straight cubic
        {"M0 0 L10 0 L10 0 L20 0", true, 20},   // polyline, the repeated point once
        {"M0 0 L10 0 M10 0 L10 10", true, 20},  // end and next start counted once
        {"M0 0 H10 V10 H0 Z", true, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        const auto s = make_contour_sampler(c.d);
        ASSERT_EQ(s != nullptr, c.made);
        if (s) {
            EXPECT_NEAR(s->length(), c.length, 1e-6);
        }
    }
}

TEST(ContourSampler, PointsByDistance) {
    const auto cubic = make_contour_sampler("M0 0 C30 0 70 0 100 0");
    ASSERT_TRUE(cubic);
    EXPECT_NEAR(cubic->length(), 100, 1e-6);
    EXPECT_NEAR(cubic->point_at(150).x, 100, 1e-4);
    EXPECT_NEAR(cubic->point_at(-5).x, 0, 1e-9);
    // Two curved contours 30 and 70 long: 40 lies 10 along the second.
    const auto two = make_contour_sampler("M0 0 Q15 0 30 0 M0 50 Q35 50 70 50");
    ASSERT_TRUE(two);
    EXPECT_NEAR(two->length(), 100, 1e-6);
    EXPECT_NEAR(two->point_at(40).x, 10, 1e-4);
    EXPECT_NEAR(two->point_at(40).y, 50, 1e-4);
    const auto poly = make_contour_sampler("M0 0 L10 0 L10 0 L20 0");
    ASSERT_TRUE(poly);
    EXPECT_NEAR(poly->point_at(15).x, 15, 1e-12);
    EXPECT_NEAR(poly->point_at(25).x, 20, 1e-12);
    EXPECT_NEAR(poly->point_at(0).x, 0, 1e-12);
    PolylineSampler none({});
    EXPECT_EQ(none.point_at(3).x, 0);
    PolylineSampler one({{4, 5}});
    EXPECT_EQ(one.point_at(3).y, 5);
}

}  // namespace
}  // namespace svgscene
