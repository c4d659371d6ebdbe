#include "svgscene/geometry/geometry_types.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace svgscene;

namespace {
void expect_rect(const Rect& r, double l, double t, double rt, double b, double eps = 1e-9) {
    EXPECT_NEAR(r.left, l, eps);
    EXPECT_NEAR(r.top, t, eps);
    EXPECT_NEAR(r.right, rt, eps);
    EXPECT_NEAR(r.bottom, b, eps);
}
}  // namespace

TEST(Rect, EmptinessUnionAndClipping) {
    const Rect empty;
    EXPECT_TRUE(empty.is_empty());
    EXPECT_FALSE((Rect{0, 0, 0, 0}).is_empty());
    EXPECT_FALSE((Rect{NAN, 0, 5, 5}).is_empty());

    Rect r;
    r.unite(Rect{0, 0, 0, 0});
    expect_rect(r, 0, 0, 0, 0);
    r.unite(Rect{});
    expect_rect(r, 0, 0, 0, 0);
    r.unite(Rect{-1, 2, 3, 4});
    expect_rect(r, -1, 0, 3, 4);

    Rect p;
    p.add_point(5, 7);
    expect_rect(p, 5, 7, 5, 7);

    const Rect a{0, 0, 10, 10}, far{20, 20, 30, 30};
    EXPECT_EQ(a.clipped_to(far), Rect{});
    EXPECT_EQ(a.clipped_to(Rect{}), a);
    EXPECT_EQ((Rect{5, 5, 1, 1}).clipped_to(a), (Rect{5, 5, 1, 1}));  // empty r comes back as is
    expect_rect(a.clipped_to(Rect{10, 0, 20, 10}), 10, 0, 10, 10);  // touching: zero width
    expect_rect(combine_clip_rects(a, far), 20, 20, 20, 20);
    EXPECT_EQ(combine_clip_rects(Rect{}, far), far);
    EXPECT_EQ(combine_clip_rects(a, Rect{}), a);
}

TEST(Mat3, ProductsMappingAndIdentity) {
    const Mat3 t = Mat3::translate(10, 0), s = Mat3::scale(2, 2);
    const Point p1 = Mat3::concat(t, s).map({1, 1});
    EXPECT_DOUBLE_EQ(p1.x, 12);
    EXPECT_DOUBLE_EQ(p1.y, 2);
    const Point p2 = Mat3::concat(s, t).map({1, 1});
    EXPECT_DOUBLE_EQ(p2.x, 22);
    EXPECT_DOUBLE_EQ(p2.y, 2);

    EXPECT_TRUE(Mat3{}.is_identity());
    EXPECT_FALSE((Mat3{1, 0, 0, 1, 1e-300, 0}).is_identity());
    EXPECT_FALSE((Mat3{NAN, 0, 0, 1, 0, 0}).is_identity());

    EXPECT_EQ(Mat3::rotate(30).map_rect(Rect{}), Rect{});
    expect_rect(Mat3::rotate(45).map_rect(Rect{0, 0, 10, 10}), -7.0710678, 0, 7.0710678,
                14.1421356, 1e-6);

    const Point r = Mat3::rotate_about(90, 10, 10).map({20, 10});
    EXPECT_NEAR(r.x, 10, 1e-12);
    EXPECT_NEAR(r.y, 20, 1e-12);
}

TEST(Mat3, ConjugateMovesEditIntoOwnSpace) {
    Mat3 out;
    ASSERT_TRUE(Mat3::translate(5, 5).conjugate(Mat3::rotate(90), out));
    const Mat3 expected = Mat3::rotate_about(90, -5, -5);
    EXPECT_NEAR(out.a, expected.a, 1e-12);
    EXPECT_NEAR(out.e, expected.e, 1e-12);
    EXPECT_NEAR(out.f, expected.f, 1e-12);

    const Mat3 n = Mat3::rotate(90);
    EXPECT_FALSE((Mat3{1, 2, 2, 4, 0, 0}).conjugate(n, out));
    EXPECT_EQ(out, n);
    EXPECT_FALSE(Mat3{}.conjugate(n, out));
    EXPECT_EQ(out, n);
}

TEST(Decompose, TableOfMatrices) {
    struct Case {
        Mat3 m;
        double rotation, skew, sx, sy;
        bool flip_x, flip_y, degenerate;
    };
    const Case cases[] = {
        {Mat3{0, 0, 0, 0, 0, 0}, 0, 0, 0, 0, false, false, true},
        {Mat3::rotate(90), -90, 0, 1, 1, false, false, false},
        {Mat3::rotate(30), -30, 0, 1, 1, false, false, false},
        {Mat3::skew_x(20), 0, 20, 1, 1, false, false, false},
        {Mat3::scale(-1, 1), 0, 0, 1, 1, true, false, false},
        {Mat3::scale(1, -1), 0, 0, 1, 1, false, true, false},
        {Mat3::scale(2, 3), 0, 0, 2, 3, false, false, false},
    };
    for (const Case& c : cases) {
        const TransformParts p = decompose_transform(c.m);
        SCOPED_TRACE(testing::Message() << c.m.a << " " << c.m.b << " " << c.m.c << " " << c.m.d);
        EXPECT_NEAR(p.rotation, c.rotation, 1e-9);
        EXPECT_NEAR(p.skew, c.skew, 1e-9);
        EXPECT_NEAR(p.scale_x, c.sx, 1e-12);
        EXPECT_NEAR(p.scale_y, c.sy, 1e-12);
        EXPECT_EQ(p.flip_x, c.flip_x);
        EXPECT_EQ(p.flip_y, c.flip_y);
        EXPECT_EQ(p.degenerate, c.degenerate);
    }
}

TEST(DragAngle, SignSnapAndRange) {
    struct Case {
        Point from, to;
        bool snap;
        double angle;
    };
    const double c = std::cos(22.5 * M_PI / 180), s = std::sin(22.5 * M_PI / 180);
    const Case cases[] = {
        {{1, 0}, {1, 0}, false, 0},
        {{0, 0}, {1, 0}, false, 0},
        {{1, 0}, {0, 1}, false, 90},
        {{1, 0}, {0, -1}, false, -90},
        {{1, 0}, {-1, 0}, false, 180},
        {{1, 0}, {-1, -0.0}, false, 180},  // -180 wraps into the range
        {{1, 0}, {c, s}, true, 45},
        {{1, 0}, {c, -s}, true, -45},
        {{1, 0}, {1, -1e-20}, true, 0},
    };
    for (const Case& k : cases) {
        const double a = drag_angle({0, 0}, k.from, k.to, k.snap);
        EXPECT_NEAR(a, k.angle, 1e-9) << k.to.x << "," << k.to.y;
        EXPECT_FALSE(std::signbit(a) && a == 0);
    }
}

TEST(VectorRoutines, AnglesDistancesAndEndPoints) {
    EXPECT_DOUBLE_EQ(vector_angle({1, 0}, {0, 1}), M_PI / 2);
    EXPECT_DOUBLE_EQ(vector_angle({1, 0}, {0, -1}), -M_PI / 2);
    EXPECT_DOUBLE_EQ(vector_angle({1, 0}, {-1, 0}), M_PI);
    EXPECT_EQ(vector_angle({0, 0}, {1, 0}), 0);
    EXPECT_DOUBLE_EQ(distance_to_chord({3, 4}, {0, 0}, {0, 0}, 0), 5);
    EXPECT_DOUBLE_EQ(distance_to_chord({3, 4}, {0, 0}, {10, 0}, 100), 4);
    EXPECT_EQ(lowercase_copy("ViewBox-X"), "viewbox-x");

    Segment s;
    s.kind = SegmentKind::cubic;
    s.p3 = {7, 8};
    EXPECT_EQ(s.end_point().x, 7);
    s.kind = SegmentKind::close;
    s.p1 = {1, 1};
    EXPECT_EQ(s.end_point().x, 0);
}
