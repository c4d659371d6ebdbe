// Wrap obstacles as exclusion rectangles: side codes on left, right and single pages, the
// rectangles of each wrap mode, inverse wraps with and without bands.
#include <gtest/gtest.h>

#include <cmath>

#include "text/story/wrap_obstacles.h"

using idml::Rect;
using idml::proxy::WrapBand;
using idml::proxy::WrapExclusions;
using idml::proxy::WrapObstacle;

namespace {

WrapObstacle obstacle(const std::string& mode, const std::string& side, std::int32_t page_side = 0,
                      bool inverse = false) {
    WrapObstacle o;
    o.mode = mode;
    o.side = side;
    o.page_side = page_side;
    o.inverse = inverse;
    return o;
}

bool same(const Rect& a, const Rect& b) {
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9 &&
           std::abs(a.width - b.width) < 1e-9 && std::abs(a.height - b.height) < 1e-9;
}

void expect_rects(const WrapExclusions& ex, const std::vector<Rect>& expected) {
    ASSERT_EQ(ex.rects.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(same(ex.rects[i], expected[i]))
            << i << ": " << ex.rects[i].x << " " << ex.rects[i].y << " " << ex.rects[i].width
            << " " << ex.rects[i].height;
}

}  // namespace

TEST(WrapSideCode, SidesAgainstTheSpine) {
    const Rect area{0, 0, 300, 500};
    const Rect left_of_centre{50, 10, 100, 50};   // more room on the right
    const Rect right_of_centre{150, 10, 100, 50};  // more room on the left
    const Rect centred{100, 10, 100, 50};
    struct Case {
        const char* side;
        std::int32_t page_side;
        Rect bounds;
        std::int32_t code;
    } cases[] = {
        {"LeftSide", 0, centred, 2},
        {"RightSide", 0, centred, 1},
        {"BothSides", 1, left_of_centre, 0},
        {"Unknown", -1, left_of_centre, 0},
        {"LargestArea", 0, left_of_centre, 1},
        {"LargestArea", 0, right_of_centre, 2},
        {"LargestArea", 0, centred, 0},
        // Right-hand page (side code < 0): away from the spine is the right.
        {"SideAwayFromSpine", -1, centred, 1},
        {"AwayFromSpine", -1, centred, 1},
        {"SideTowardsSpine", -1, centred, 2},
        {"TowardsSpine", -1, centred, 2},
        // Left-hand page.
        {"SideAwayFromSpine", 1, centred, 2},
        {"SideTowardsSpine", 1, centred, 1},
        // A page alone: the largest area decides.
        {"SideAwayFromSpine", 0, left_of_centre, 1},
        {"SideTowardsSpine", 0, right_of_centre, 2},
        {"SideTowardsSpine", 0, centred, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.side) + " " + std::to_string(c.page_side));
        EXPECT_EQ(obstacle("BoundingBoxTextWrap", c.side, c.page_side).side_code(area, c.bounds),
                  c.code);
    }
}

TEST(WrapExclusionRects, JumpAndNextColumnSpanTheExtendedArea) {
    const Rect area{0, 0, 300, 500};
    const Rect b{100, 40, 50, 60};
    // Margin 500 + 10000: the jump wrap is 300 + 2 x 10500 = 21300 wide.
    WrapExclusions jump;
    obstacle("JumpObjectTextWrap", "BothSides").add_exclusions(area, b, nullptr, jump);
    expect_rects(jump, {{-10500, 40, 21300, 60}});
    WrapExclusions next;
    obstacle("NextColumnTextWrap", "BothSides").add_exclusions(area, b, nullptr, next);
    expect_rects(next, {{-10500, 40, 21300, 500 + 10500 - 40}});
}

TEST(WrapExclusionRects, BoundingBoxAndContourBySide) {
    const Rect area{0, 0, 300, 500};
    const Rect b{100, 40, 50, 60};
    const double L = -10500, R = 10800;
    struct Case {
        const char* side;
        std::vector<Rect> no_bands;
    } cases[] = {
        {"BothSides", {{100, 40, 50, 60}}},
        {"LeftSide", {{100, 40, R - 100, 60}}},
        {"RightSide", {{L, 40, 150 - L, 60}}},
    };
    for (const Case& c : cases) {
        WrapExclusions ex;
        obstacle("BoundingBoxTextWrap", c.side).add_exclusions(area, b, nullptr, ex);
        expect_rects(ex, c.no_bands);
    }
    // Bands: one rectangle per interval over the shrunk span, the outer one stretched by side.
    const std::vector<WrapBand> bands = {
        {40, 70, {{100, 110}, {130, 150}}},
        {70, 70, {{100, 150}}},  // empty after shrinking
        {70, 100, {}},           // no interval
        {70, 100, {{120, 140}}},
    };
    WrapExclusions both;
    obstacle("Contour", "BothSides").add_exclusions(area, b, &bands, both);
    expect_rects(both, {{100, 40 + 1e-6, 10, 30 - 2e-6},
                        {130, 40 + 1e-6, 20, 30 - 2e-6},
                        {120, 70 + 1e-6, 20, 30 - 2e-6}});
    WrapExclusions left;
    obstacle("Contour", "LeftSide").add_exclusions(area, b, &bands, left);
    expect_rects(left, {{100, 40 + 1e-6, 10, 30 - 2e-6},
                        {130, 40 + 1e-6, R - 130, 30 - 2e-6},
                        {120, 70 + 1e-6, R - 120, 30 - 2e-6}});
    WrapExclusions right;
    obstacle("Contour", "RightSide").add_exclusions(area, b, &bands, right);
    expect_rects(right, {{L, 40 + 1e-6, 110 - L, 30 - 2e-6},
                         {130, 40 + 1e-6, 20, 30 - 2e-6},
                         {L, 70 + 1e-6, 140 - L, 30 - 2e-6}});
}

TEST(WrapExclusionRects, InverseWrapsKeepTextInside) {
    const Rect area{0, 0, 300, 500};
    const Rect b{100, 40, 50, 60};
    const double L = -10500, R = 10800;
    WrapExclusions plain;
    obstacle("BoundingBoxTextWrap", "BothSides", 0, true).add_exclusions(area, b, nullptr, plain);
    expect_rects(plain, {{L, 40 - 1e-6, R - L, 2e-6},
                         {L, 100 - 1e-6, R - L, 2e-6},
                         {L, 40, 100 - L, 60},
                         {150, 40, R - 150, 60}});
    const std::vector<WrapBand> bands = {{40, 70, {{100, 110}, {130, 150}}}, {70, 90, {}}};
    WrapExclusions banded;
    obstacle("Contour", "BothSides", 0, true).add_exclusions(area, b, &bands, banded);
    expect_rects(banded, {{L, 40 - 1e-6, R - L, 2e-6},
                          {L, 90 - 1e-6, R - L, 2e-6},
                          {L, 40 + 1e-6, 100 - L, 30 - 2e-6},
                          {110, 40 + 1e-6, 20, 30 - 2e-6},
                          {150, 40 + 1e-6, R - 150, 30 - 2e-6},
                          {L, 70 + 1e-6, R - L, 20 - 2e-6}});
}

TEST(WrapExclusionRects, BoundsThatAreNotNumbersAddNothing) {
    const Rect area{0, 0, 300, 500};
    WrapExclusions ex;
    obstacle("BoundingBoxTextWrap", "BothSides")
        .add_exclusions(area, {std::nan(""), 0, 10, 10}, nullptr, ex);
    obstacle("JumpObjectTextWrap", "BothSides").add_exclusions(area, {0, 10, 10, 0}, nullptr, ex);
    EXPECT_TRUE(ex.rects.empty());
}
