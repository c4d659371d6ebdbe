#include "svgscene/geometry/viewport_geometry.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"

using namespace svgscene;

TEST(StyleProperty, StyleWinsOverAttribute) {
    struct Case {
        const char* xml;
        const char* value;
    };
    const Case cases[] = {
        {"<g style='fill:red; overflow : Hidden ' overflow='visible'/>", "hidden"},
        {"<g style='overflow:' overflow='visible'/>", "visible"},
        {"<g style='overflow:   ' overflow='visible'/>", ""},
        {"<g style='overflow:auto;overflow:scroll'/>", "scroll"},
        {"<g style='OVERFLOW:AUTO'/>", "auto"},
        {"<g/>", ""},
    };
    for (const Case& c : cases) {
        const Document doc = parse_document(c.xml);
        EXPECT_EQ(style_property(doc.root.children[0], "overflow"), c.value) << c.xml;
    }
    const Document doc = parse_document("<g style='overflow:AUTO'/><g/><g overflow='visible'/>");
    EXPECT_FALSE(clips_overflow(doc.root.children[0]));
    EXPECT_TRUE(clips_overflow(doc.root.children[1]));
    EXPECT_FALSE(clips_overflow(doc.root.children[2]));
}

TEST(ViewBox, AlignmentMeetSliceNone) {
    struct Case {
        const char* view_box;
        const char* preserve;
        bool ok;
        Mat3 m;
    };
    const Case cases[] = {
        {"0 0 100 50", "", true, {2, 0, 0, 2, 0, 50}},
        {"0 0 100 50", "xMinYMin", true, {2, 0, 0, 2, 0, 0}},
        {"0 0 100 50", "xMidYMid slice", true, {4, 0, 0, 4, -100, 0}},
        {"0 0 100 50", "none", true, {2, 0, 0, 4, 0, 0}},
        {"0 0 100 50", "defer xMaxYMax", true, {2, 0, 0, 2, 0, 100}},
        {"0 0 100 50", "xmaxymax", true, {2, 0, 0, 2, 0, 50}},
        {"10 10 100 50", "xMinYMin", true, {2, 0, 0, 2, -20, -20}},
        {"0 0 100", "", false, {}},
        {"0 0 0 50", "", false, {}},
    };
    for (const Case& c : cases) {
        Mat3 m{9, 9, 9, 9, 9, 9};
        EXPECT_EQ(view_box_matrix(c.view_box, c.preserve, 200, 200, m), c.ok) << c.preserve;
        EXPECT_EQ(m, c.m) << c.view_box << " " << c.preserve;
    }
    const AspectRatio ar = parse_preserve_aspect_ratio("defer xMaxYMax");
    EXPECT_EQ(ar.align_x, 1);
    EXPECT_FALSE(ar.slice);
}

TEST(UseTarget, HrefWithAndWithoutHash) {
    const Document doc = parse_document(
        "<svg><symbol id='sym'/><use href='#sym'/><use xlink:href='sym'/><use href='#'/></svg>");
    const Node& svg = doc.root.children[0];
    EXPECT_EQ(use_target(doc.root, svg.children[1], nullptr), &svg.children[0]);
    EXPECT_EQ(use_target(doc.root, svg.children[2], nullptr), &svg.children[0]);
    EXPECT_EQ(use_target(doc.root, svg.children[3], nullptr), nullptr);
    ElementIndex index;
    index.build(doc.root);
    EXPECT_EQ(use_target(doc.root, svg.children[1], &index), &svg.children[0]);
    EXPECT_TRUE(is_viewport_element(svg.children[0]));
    EXPECT_TRUE(is_viewport_element(svg));
    EXPECT_FALSE(is_viewport_element(svg.children[1]));
}

TEST(Viewport, SizeFromInstanceAndClip) {
    const Document doc = parse_document(
        "<svg><svg id='bare'/><symbol id='s' viewBox='0 0 10 10' width='5'/>"
        "<use href='#s' x='1' y='2' width='20' height='20'/></svg>");
    const Node& svg = doc.root.children[0];
    const Node& bare = svg.children[0];
    Rect box;
    std::vector<Point> corners;
    EXPECT_FALSE(viewport_clip(bare, bare, Mat3{}, &corners, &box));
    EXPECT_TRUE(box.is_empty());

    Mat3 m;
    double w = -1, h = -1;
    ASSERT_TRUE(viewport_matrix(svg.children[2], svg.children[1], m, &w, &h));
    EXPECT_EQ(w, 20);
    EXPECT_EQ(m, (Mat3{2, 0, 0, 2, 0, 0}));
    ASSERT_TRUE(viewport_clip(svg.children[2], svg.children[1], Mat3::scale(2, 2), &corners, &box));
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_EQ(box, (Rect{2, 4, 42, 44}));
}
