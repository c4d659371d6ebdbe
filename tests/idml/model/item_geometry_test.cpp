#include "idml/model/item_geometry.h"

#include <gtest/gtest.h>

#include "svgscene/core/xml_reader.h"

TEST(ItemGeometry, NumberParsing) {
    double v = -1;
    EXPECT_TRUE(idml::parse_number(" 3.5\t", v));
    EXPECT_EQ(v, 3.5);
    for (const char* bad : {"", "   ", "3.5 x", "x", "1,5"}) {
        v = -1;
        EXPECT_FALSE(idml::parse_number(bad, v)) << bad;
        EXPECT_EQ(v, -1) << bad;
    }
    EXPECT_TRUE(idml::parse_number("1e3", v));
    EXPECT_EQ(v, 1000);
    std::vector<double> list{9};
    EXPECT_TRUE(idml::parse_number_list("", list));
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(idml::parse_number_list("1 2 x 3", list));
    EXPECT_EQ(list, (std::vector<double>{1, 2}));
    idml::Mat2x3 m{7, 7, 7, 7, 7, 7};
    EXPECT_FALSE(idml::parse_matrix("1 0 0 1 10", m));
    EXPECT_FALSE(idml::parse_matrix("1 0 0 1 10 20 30", m));
    EXPECT_EQ(m.a, 7);
    EXPECT_TRUE(idml::parse_matrix("1 0 0 1 10 20", m));
    EXPECT_EQ(m.ty, 20);
}

TEST(ItemGeometry, MatrixAndRectangleArithmetic) {
    const idml::Mat2x3 translate{1, 0, 0, 1, 10, 0};
    const idml::Mat2x3 scale{2, 0, 0, 2, 0, 0};
    const idml::PathCoord p = idml::map_point(idml::mat_concat(translate, scale), {0, 0});
    EXPECT_EQ(p.x, 20);
    idml::Mat2x3 out{5, 5, 5, 5, 5, 5};
    EXPECT_FALSE(idml::mat_invert({1e-13, 0, 0, 1, 0, 0}, out));  // |det| at most 1e-12
    EXPECT_FALSE(idml::mat_invert({1e-12, 0, 0, 1, 0, 0}, out));
    EXPECT_EQ(out.a, 5);
    ASSERT_TRUE(idml::mat_invert({2, 0, 0, 4, 10, 20}, out));
    const idml::PathCoord back = idml::map_point(out, {12, 24});
    EXPECT_DOUBLE_EQ(back.x, 1);
    EXPECT_DOUBLE_EQ(back.y, 1);
    const idml::Rect r = idml::transformed_bounds({0, 1, -1, 0, 0, 0}, {0, 0, 10, 20});
    EXPECT_EQ(r.x, -20);
    EXPECT_EQ(r.width, 20);
    EXPECT_EQ(r.height, 10);
    const idml::Rect u = idml::rect_union({}, {1, 2, 3, 4});
    EXPECT_EQ(u.x, 1);
    EXPECT_EQ(u.height, 4);
    EXPECT_EQ(idml::rect_union({0, 0, 1, 1}, {5, 5, 1, 0}).width, 1);
    EXPECT_EQ(idml::rect_inflate({0, 0, 10, 10}, 1, 2).height, 14);
}

TEST(ItemGeometry, PathGeometryReading) {
    auto doc = svgscene::parse_document(
        "<Oval><Properties><PathGeometry><GeometryPathType PathOpen=\"True\"/>"
        "<GeometryPathType PathOpen=\"true\"><PathPointArray><PathPointType Anchor=\"1 2\" "
        "LeftDirection=\"bad\" RightDirection=\"5 6\"/><PathPointType Anchor=\"9 9 9\"/>"
        "<Other/></PathPointArray></GeometryPathType></PathGeometry></Properties></Oval>");
    idml::PathGeometry path;
    ASSERT_TRUE(idml::item_path_geometry(*svgscene::Node::first_element_child(&doc.root), path));
    ASSERT_EQ(path.subpaths.size(), 2u);
    EXPECT_TRUE(path.subpaths[0].empty());  // no point array: still a subpath
    EXPECT_FALSE(path.open[0]);              // only "true" opens
    EXPECT_TRUE(path.open[1]);
    ASSERT_EQ(path.subpaths[1].size(), 2u);
    const idml::PathPoint& a = path.subpaths[1][0];
    EXPECT_EQ(a.left.x, 1);  // malformed direction: the anchor, text kept
    EXPECT_EQ(a.left_text, "bad");
    EXPECT_EQ(a.right.y, 6);
    EXPECT_EQ(path.subpaths[1][1].anchor.x, 0);  // three numbers are no anchor
    const idml::Rect box = idml::subpaths_bounds(path);
    EXPECT_EQ(box.width, 1);
    EXPECT_EQ(idml::subpaths_bounds({}).width, 0);
    const idml::PathPoint moved = idml::transform_path_point(a, {1, 0, 0, 1, 10, 0});
    EXPECT_EQ(moved.anchor.x, 11);
    EXPECT_EQ(moved.right.x, 15);
    EXPECT_EQ(moved.node, a.node);
    idml::PathGeometry none;
    auto bare = svgscene::parse_document("<Oval/>");
    EXPECT_FALSE(idml::item_path_geometry(*svgscene::Node::first_element_child(&bare.root), none));
}
