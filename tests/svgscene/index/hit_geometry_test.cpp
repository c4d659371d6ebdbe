// Paint resolution and the exact per-leaf tests behind the hit index.
#include "svgscene/index/hit_geometry.h"

#include <cmath>

#include <gtest/gtest.h>

#include "svgscene/index/hit_leaf_geometry.h"
#include "tests/svgscene/core/scene_support.h"

namespace svgscene {
namespace {

using test::element_from;

HitLeaf leaf_of(const char* markup, const Mat3& world = {}, const Paint& inherited = {}) {
    const Node n = element_from(markup);
    HitLeaf leaf;
    leaf.is_image = n.element_kind == ElementKind::image;
    EXPECT_TRUE(set_leaf_geometry(leaf, n, world, resolve_paint(n, inherited))) << markup;
    return leaf;
}

HitQuery query(double scale, double tolerance) {
    HitQuery q;
    q.scale = scale;
    q.tolerance = tolerance;
    q.strokes = true;
    return q;
}

TEST(HitGeometry, StyleAndPaint) {
    const StyleMap s = parse_style_attribute(" FILL : none ;stroke:Red;;bad;:x; fill-rule:evenodd");
    EXPECT_EQ(s.at("fill"), "none");
    EXPECT_EQ(s.at("stroke"), "Red");
    EXPECT_EQ(s.size(), 3u);
    struct Case {
        const char* markup;
        bool fill_none, stroke, evenodd, non_scaling;
        double width;
    } cases[] = {
        {"<rect/>", false, false, false, false, 1},
        {"<rect fill='red' style='FILL : none; stroke: blue'/>", true, true, false, false, 1},
        {"<rect stroke-width='2px'/>", false, false, false, false, 2},
        {"<rect stroke-width='px'/>", false, false, false, false, 1},
        {"<rect stroke='none' fill-rule='evenodd'/>", false, false, true, false, 1},
        {"<rect stroke='' vector-effect='non-scaling-stroke'/>", false, false, false, true, 1},
        {"<rect fill/>", false, false, false, false, 1},  // no value: absent
    };
    for (const Case& c : cases) {
        const Paint p = resolve_paint(element_from(c.markup), Paint{});
        EXPECT_EQ(p.fill_none, c.fill_none) << c.markup;
        EXPECT_EQ(p.stroke, c.stroke) << c.markup;
        EXPECT_EQ(p.evenodd, c.evenodd) << c.markup;
        EXPECT_EQ(p.non_scaling, c.non_scaling) << c.markup;
        EXPECT_EQ(p.stroke_width, c.width) << c.markup;
    }
}

TEST(HitGeometry, FillStrokeAndArea) {
    const HitLeaf filled = leaf_of("<rect x='0' y='0' width='100' height='100'/>");
    EXPECT_EQ(leaf_hit_kind(filled, {50, 50}, query(1, 3)), HitKind::fill);
    const HitLeaf hollow = leaf_of("<rect width='100' height='100' fill='none'/>");
    EXPECT_EQ(leaf_hit_kind(hollow, {50, 50}, query(1, 3)), HitKind::none);
    EXPECT_EQ(leaf_area_hit(hollow, {50, 50}, query(1, 3)), HitKind::none);
    const HitLeaf frame = leaf_of("<rect width='100' height='100' fill='none' data-idml-self='u1'/>");
    EXPECT_EQ(leaf_area_hit(frame, {50, 50}, query(1, 3)), HitKind::area);
    const HitLeaf filled_frame =
        leaf_of("<rect width='100' height='100' fill='none' data-idml-graphic-frame='filled'/>");
    EXPECT_EQ(leaf_hit_kind(filled_frame, {50, 50}, query(1, 3)), HitKind::fill);

    // Stroke reach is the larger of the tolerance and half the width, not their sum.
    struct Case {
        const char* markup;
        double x;
        HitKind kind;
    } cases[] = {
        {"<line x1='0' y1='0' x2='0' y2='100' stroke='k' stroke-width='10'/>", 5, HitKind::stroke},
        {"<line x1='0' y1='0' x2='0' y2='100' stroke='k' stroke-width='10'/>", 5.5, HitKind::none},
        {"<line x1='0' y1='0' x2='0' y2='100' stroke='k' stroke-width='1'/>", 3, HitKind::stroke},
        {"<line x1='0' y1='0' x2='0' y2='100' stroke='k' stroke-width='1'/>", 3.2, HitKind::none},
        {"<line x1='0' y1='0' x2='0' y2='100' stroke='k' stroke-width='0'/>", 0, HitKind::none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leaf_hit_kind(leaf_of(c.markup), {c.x, 50}, query(1, 3)), c.kind)
            << c.markup << " at " << c.x;
    HitQuery no_strokes = query(1, 3);
    no_strokes.strokes = false;
    EXPECT_EQ(leaf_hit_kind(leaf_of(cases[0].markup), {1, 50}, no_strokes), HitKind::none);
}

TEST(HitGeometry, NonScalingStrokeIsInDocumentUnits) {
    const Mat3 scaled = Mat3::scale(10, 10);
    const HitLeaf ns = leaf_of(
        "<line x1='0' y1='0' x2='0' y2='10' stroke='k' stroke-width='20' "
        "vector-effect='non-scaling-stroke'/>",
        scaled);
    EXPECT_DOUBLE_EQ(ns.half_stroke, 1);
    EXPECT_EQ(leaf_hit_kind(ns, {9, 50}, query(1, 3)), HitKind::stroke);
    EXPECT_EQ(leaf_hit_kind(ns, {11, 50}, query(1, 3)), HitKind::none);
    const HitLeaf plain =
        leaf_of("<line x1='0' y1='0' x2='0' y2='10' stroke='k' stroke-width='20'/>", scaled);
    EXPECT_EQ(leaf_hit_kind(plain, {99, 50}, query(1, 3)), HitKind::stroke);
}

TEST(HitGeometry, FillRules) {
    // A star-like self-intersecting outline: the centre is wound twice.
    const char* nonzero = "<polygon points='0,0 100,0 100,100 0,100 0,0 20,20 80,20 80,80 20,80 20,20'/>";
    const char* evenodd =
        "<polygon points='0,0 100,0 100,100 0,100 0,0 20,20 80,20 80,80 20,80 20,20' "
        "fill-rule='evenodd'/>";
    EXPECT_EQ(leaf_hit_kind(leaf_of(nonzero), {50, 50}, query(1, 0)), HitKind::fill);
    EXPECT_EQ(leaf_hit_kind(leaf_of(evenodd), {50, 50}, query(1, 0)), HitKind::none);
    EXPECT_EQ(leaf_hit_kind(leaf_of(evenodd), {10, 50}, query(1, 0)), HitKind::fill);
}

TEST(HitGeometry, CurvesAreRefinedAtHighZoom) {
    const HitLeaf circle = leaf_of("<circle cx='0' cy='0' r='10'/>");
    // Just inside the true circle, on the chord-cut side of the coarse polygon somewhere: find
    // a point that the coarse polygon misses but the circle holds.
    bool found = false;
    for (int i = 0; i < 720 && !found; ++i) {
        const double a = i * M_PI / 360;
        const Point p{9.999 * std::cos(a), 9.999 * std::sin(a)};
        if (polylines_contain(circle.polylines, p, false)) continue;
        found = true;
        EXPECT_EQ(leaf_hit_kind(circle, p, query(100, 0)), HitKind::fill);
        EXPECT_EQ(leaf_hit_kind(circle, p, query(1, 0)), HitKind::none);
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(path_within(circle.path, {10.0005, 0}, 0.001, 0.0001));
    EXPECT_FALSE(path_within(circle.path, {10.01, 0}, 0.001, 0.0001));
    EXPECT_TRUE(path_within(leaf_of("<path d='M0 0 A 5 5 0 0 1 10 0'/>").path, {5, -5}, 0.01,
                            0.001));
    EXPECT_FALSE(path_within(leaf_of("<path d='M0 0 A 5 5 0 0 1 10 0'/>").path, {5, 5}, 0.01,
                             0.001));
}

TEST(HitGeometry, ClipsAndSpreadClips) {
    HitLeaf image = leaf_of("<image x='0' y='0' width='100' height='100'/>");
    EXPECT_EQ(leaf_hit_kind(image, {50, 50}, query(1, 3)), HitKind::bbox);
    ClipBox clip;
    clip.active = true;
    clip.bounds = Rect{0, 0, 40, 40};
    ClipShape square;
    square.polylines = {{{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}};
    clip.levels.push_back({square});
    apply_leaf_clips(image, nullptr, clip);
    EXPECT_EQ(leaf_hit_kind(image, {50, 50}, query(1, 3)), HitKind::none);
    EXPECT_EQ(leaf_hit_kind(image, {20, 20}, query(1, 3)), HitKind::bbox);
    EXPECT_TRUE(clip_touches_rect(image, Rect{30, 30, 60, 60}));
    EXPECT_FALSE(clip_touches_rect(image, Rect{45, 45, 60, 60}));

    HitLeaf rect = leaf_of("<rect x='0' y='0' width='200' height='100'/>");
    const ovra::spreadclip::Rect spread{0, 0, 100, 100};
    apply_leaf_clips(rect, &spread, ClipBox{});
    EXPECT_EQ(leaf_hit_kind(rect, {100, 50}, query(1, 0)), HitKind::fill);
    EXPECT_EQ(leaf_hit_kind(rect, {100.01, 50}, query(1, 0)), HitKind::none);
    EXPECT_EQ(rect.box.right, 100);
}

TEST(HitGeometry, LeafBoxes) {
    EXPECT_FALSE([] {
        HitLeaf leaf;
        leaf.is_image = true;
        return set_leaf_geometry(leaf, element_from("<image width='0' height='5'/>"), {}, {});
    }());
    const HitLeaf turned =
        leaf_of("<image x='0' y='0' width='10' height='10'/>", Mat3::rotate(45));
    EXPECT_NEAR(turned.box.left, -7.0710678, 1e-6);  // no padding for images
    EXPECT_NEAR(turned.box.right, 7.0710678, 1e-6);
    const HitLeaf stroked = leaf_of(
        "<rect width='10' height='10' stroke='k' stroke-width='2' "
        "vector-effect='non-scaling-stroke'/>",
        Mat3::scale(4, 4));
    EXPECT_DOUBLE_EQ(stroked.half_stroke, 0.25);
    EXPECT_DOUBLE_EQ(stroked.box.left, -5);  // 0.25 × 4 + 4
}

}  // namespace
}  // namespace svgscene
