#include "svgscene/geometry/path_commands.h"

#include <gtest/gtest.h>

#include "svgscene/geometry/path_data.h"

using namespace svgscene;

TEST(PathCommands, ParseFailuresAndRoundTrip) {
    std::vector<PathCommand> out;
    for (const char* bad : {"", "  ", "10 10", "M10", "M0 0 X 5", "M0 0 z 5", "M0 0 e 5"}) {
        out.clear();
        EXPECT_FALSE(parse_path_commands(bad, out)) << bad;
    }
    out.clear();
    ASSERT_TRUE(parse_path_commands("M0,0L10,10", out));
    EXPECT_EQ(out.size(), 2u);
    out.clear();
    ASSERT_TRUE(parse_path_commands("M10 10 20 20 z", out));
    EXPECT_EQ(write_path_commands(out), "M10,10 L20,20 z");
    out.clear();
    ASSERT_TRUE(parse_path_commands("M0 0 A5 5 0 1110,10", out));
    EXPECT_EQ(write_path_commands(out), "M0,0 A5,5 0 1 1 10,10 ");
    out.clear();
    ASSERT_TRUE(parse_path_commands("M0 0 a 5 5 0 0 +1 1 1 h1 v2 s1 2 3 4 t5 6 q1 2 3 4", out));
    EXPECT_EQ(write_path_commands(out), "M0,0 a5,5 0 0 1 1,1 h1 v2 s1,2 3,4 t5,6 q1,2 3,4 ");
}

TEST(PathCommands, TranslateKeepsStructure) {
    struct Case {
        const char* in;
        double dx, dy;
        const char* out;
    };
    const Case cases[] = {
        {"M10 10 L20 20 l5 5 z", 1, 2, "M11,12 L21,22 l5,5 z"},
        {"m10 10 l5 5", 1, 1, "m11,11 l5,5 "},
        {"M0 0 H10 V10", 1, 2, "M1,2 H11 V12 "},
        {"M0 0 A5 5 30 0 1 10 0", 1, 2, "M1,2 A5,5 30 0 1 11,2 "},
        {"M0 0 C1 1 2 2 3 3 S4 4 5 5", 1, 2, "M1,2 C2,3 3,4 4,5 S5,6 6,7 "},
        {"bad", 1, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(translate_path_data(c.in, c.dx, c.dy), c.out) << c.in;
}

TEST(PathCommands, MapScalesAndMirrorsArcs) {
    struct Case {
        const char* in;
        Mat3 m;
        const char* out;
    };
    const Case cases[] = {
        {"M0 0 H10 V10 Z", Mat3::scale(2, 2), "M0,0 H20 V20 z"},
        {"m10 10 l5 5", Mat3::scale(2, 2), "m20,20 l10,10 "},
        {"M0 0 a5 5 0 1 1 10 10", Mat3::scale(2, 3), "M0,0 a10,15 0 1 1 20,30 "},
        {"M1 1 L2 2", Mat3{2, 0, 0, 3, 10, 20}, "M12,23 L14,26 "},
        // Mirroring flips the sweep and the tilt so the arc bulges the mirrored way.
        {"M0 0 A5 3 30 0 1 10 0", Mat3::scale(-1, 1), "M0,0 A-5,3 -30 0 0 -10,0 "},
        {"M0 0 A5 3 30 0 1 10 0", Mat3::scale(-2, -2), "M0,0 A-10,-6 30 0 1 -20,0 "},
        // A quarter-turn tilt swaps which factor each radius follows.
        {"M0 0 A5 3 90 0 1 10 0", Mat3::scale(2, 4), "M0,0 A20,6 90 0 1 20,0 "},
        // A tilted ellipse under unequal factors has no exact arc form: declined.
        {"M0 0 A5 3 30 0 1 10 0", Mat3::scale(2, 3), ""},
        {"M0 0 A5 3 30 0 1 10 0", Mat3::scale(2, 2), "M0,0 A10,6 30 0 1 20,0 "},
        {"", Mat3::scale(2, 2), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(map_path_data(c.in, c.m), c.out) << c.in;
}

TEST(PathCommands, MappedArcsDrawTheMappedShape) {
    // The rewritten text must draw what mapping the original geometry draws, mirrors included.
    const char* paths[] = {"M0 0 A5 3 0 0 1 10 0", "M0 0 A5 3 30 1 0 10 4",
                           "M2 1 a5 3 90 0 1 6 6", "M0 0 A4 4 45 0 0 3 7"};
    const Mat3 matrices[] = {Mat3::scale(-1, 1),          Mat3::scale(1, -2),
                             Mat3::scale(-2, -2),         Mat3{3, 0, 0, 3, 5, -4},
                             Mat3{-1.5, 0, 0, 1.5, 2, 0}, Mat3::scale(2, 4)};
    for (const char* d : paths) {
        for (const Mat3& m : matrices) {
            const std::string text = map_path_data(d, m);
            if (text.empty()) continue;  // declined: the caller keeps a transform
            Path expected = parse_path_data(d);
            expected.transform(m, 0.001);
            const Rect want = expected.bounds();
            const Rect got = parse_path_data(text).bounds();
            SCOPED_TRACE(std::string(d) + " -> " + text);
            // Bounds approximate arcs to 0.01; a wrong bulge is off by whole units.
            EXPECT_NEAR(got.left, want.left, 0.02);
            EXPECT_NEAR(got.top, want.top, 0.02);
            EXPECT_NEAR(got.right, want.right, 0.02);
            EXPECT_NEAR(got.bottom, want.bottom, 0.02);
        }
    }
}
