#include "svgscene/geometry/path_data.h"

#include <gtest/gtest.h>

using namespace svgscene;

TEST(ScanNumber, SignsPointsAndExponents) {
    struct Case {
        const char* text;
        std::vector<double> numbers;
    };
    const Case cases[] = {
        {"10-5", {10, -5}},
        {"1.5.5", {1.5, 0.5}},
        {"1. .5", {1, 0.5}},
        {" 1 , 2,3", {1, 2, 3}},
        {"1,,2", {1}},  // only one comma between numbers
        {"1e2 2E-1 3e", {100, 0.2, 3}},
        {"+4 - 5", {4}},
        {".", {}},
        {"1\v2", {1}},  // vertical tab is not white space
    };
    for (const Case& c : cases) EXPECT_EQ(parse_numbers(c.text), c.numbers) << c.text;

    std::size_t pos = 0;
    double v = 0;
    const std::string text = "  -x";
    EXPECT_FALSE(scan_number(text, pos, v));
    EXPECT_EQ(pos, 2u);  // at the start of where the number should be
    pos = 0;
    const std::string exp = "5e+";
    ASSERT_TRUE(scan_number(exp, pos, v));
    EXPECT_EQ(pos, 1u);
}

TEST(ParsePoints, DropsLoneTrailingNumber) {
    const auto pts = parse_points("0,0 10 10 5");
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_EQ(pts[1].x, 10);
}

TEST(ParseTransform, TableOfLists) {
    struct Case {
        const char* text;
        Mat3 m;
    };
    const Case cases[] = {
        {"translate(10)", {1, 0, 0, 1, 10, 0}},
        {"scale(2)", {2, 0, 0, 2, 0, 0}},
        {"translate(10,20) scale(2)", {2, 0, 0, 2, 10, 20}},
        {"translate(10) foo(3) scale(2)", {2, 0, 0, 2, 10, 0}},
        {"matrix(1 2 3)", {}},
        {"translate(5) 12", {1, 0, 0, 1, 5, 0}},
        {"translate(5", {1, 0, 0, 1, 5, 0}},
        {"ROTATE(45)", {}},
        {",, translate (1 2),scale(3 4)", {3, 0, 0, 4, 1, 2}},
        {"matrix(1,2,3,4,5,6)", {1, 2, 3, 4, 5, 6}},
        {"translate", {}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_transform(c.text), c.m) << c.text;
    const Point p = parse_transform("rotate(90 10 10)").map({20, 10});
    EXPECT_NEAR(p.x, 10, 1e-12);
    EXPECT_NEAR(p.y, 20, 1e-12);
}

TEST(ParsePathData, ErrorsKeepSegmentsBefore) {
    struct Case {
        const char* text;
        std::size_t segments;
        bool ok;
        std::size_t offset;
    };
    const Case cases[] = {
        {"", 0, true, 0},
        {"M10,10 20,20", 2, true, 0},
        {"M0 0 L10 0 X 5", 2, false, 12},
        {"10 10", 0, false, 0},
        {"M0 0 Z 5 5", 2, false, 7},
        {"M0 0 A10 10 0 2 0 5 5", 1, false, 14},
        {"M0 0 A10 10 0 1", 1, false, 15},
        {"M1e2 .5e", 1, false, 7},
        {"M 0 0 L 5", 1, false, 9},
        {"M0 0 A 5 5 0 1150 50", 2, true, 0},
    };
    for (const Case& c : cases) {
        const Path p = parse_path_data(c.text);
        EXPECT_EQ(p.segments.size(), c.segments) << c.text;
        EXPECT_EQ(p.ok, c.ok) << c.text;
        EXPECT_EQ(p.error_offset, c.offset) << c.text;
    }
    const Path e = parse_path_data("M1e2 .5e");
    EXPECT_EQ(e.segments[0].p1.x, 100);
    EXPECT_EQ(e.segments[0].p1.y, 0.5);
    const Path arc = parse_path_data("M0 0 A 5 5 0 1150 50");
    EXPECT_TRUE(arc.segments[1].large_arc && arc.segments[1].sweep);
    EXPECT_EQ(arc.segments[1].p1.x, 50);
}

TEST(ParsePathData, RelativeAndReflectedControls) {
    const Path rel = parse_path_data("m10 10 10 10");
    ASSERT_EQ(rel.segments.size(), 2u);
    EXPECT_EQ(rel.segments[1].kind, SegmentKind::line);
    EXPECT_EQ(rel.segments[1].p1.x, 20);

    const Path s = parse_path_data("M 0 0 C 10 0 10 10 0 10 S -10 0 0 0");
    ASSERT_EQ(s.segments.size(), 3u);
    EXPECT_EQ(s.segments[2].p1.x, -10);
    EXPECT_EQ(s.segments[2].p1.y, 10);

    const Path t = parse_path_data("M0 0 Q 5 5 10 0 T 20 0 L 30 0 T 40 0");
    EXPECT_EQ(t.segments[2].p1.x, 15);  // reflected
    EXPECT_EQ(t.segments[2].p1.y, -5);
    EXPECT_EQ(t.segments[4].p1.x, 30);  // after L the control is the current point
}

TEST(PathText, WritesAbsoluteG6) {
    EXPECT_EQ(parse_path_data("m10 10 h5 v5 z").to_path_data(), "M 10 10 L 15 10 L 15 15 Z");
    Path p;
    Segment m;
    m.p1 = {0.1234567, -0.0};
    p.segments.push_back(m);
    EXPECT_EQ(p.to_path_data(), "M 0.123457 0");
    EXPECT_EQ(parse_path_data("M0 0 A5 6 7 1 0 1e-7 2").to_path_data(), "M 0 0 A 5 6 7 1 0 1e-07 2");
    EXPECT_EQ(parse_path_data("M0 0 Q1 2 3 4 C 1 2 3 4 5 6").to_path_data(),
              "M 0 0 Q 1 2 3 4 C 1 2 3 4 5 6");
    std::string out;
    append_command_numbers(out, "M", {10, 20.5});
    append_command_numbers(out, "L", {1e-7, -0.0});
    EXPECT_EQ(out, "M 10 20.5 L 1e-07 0");
}
