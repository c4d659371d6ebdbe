// The next tab stop (explicit stops, the indent as a stop, default stops) and the free spans
// of a band between wrap obstacles.
#include "text/composer/tab_stop_finder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using svgscene::AreaTabStop;
using svgscene::AreaWrapRect;
using svgscene::ParaSetup;
using svgscene::TouchCounts;
using Spans = std::vector<std::pair<double, double>>;

namespace {

AreaTabStop stop_at(double position, std::int32_t alignment = 0, const char* leader = "") {
    AreaTabStop s;
    s.position = position;
    s.alignment = alignment;
    s.alignment_character = ",";
    s.leader = leader;
    return s;
}

}  // namespace

TEST(NextTabStop, ExplicitIndentAndDefaultStops) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double indent;
        std::vector<double> stops;
        double interval;
        double origin;
        double pen;
        double answer;  // NaN: no stop
    } cases[] = {
        {0, {36, 72}, 0, 0, 36, 72},          // a stop at the pen is passed over
        {0, {36, 72}, 0, 0, 36 - 2e-7, 72},   // ... also within 1e-6
        {0, {36, 72}, 0, 0, 35.99, 36},
        {50, {36, 72}, 0, 0, 10, 36},
        {50, {36, 72}, 0, 0, 40, 50},         // the indent comes before 72
        {72, {36, 72}, 0, 0, 40, 72},         // the indent at the stop itself: the stop
        {50, {}, 0, 0, 40, 50},
        {0, {}, 36, 0, 100, 108},
        {0, {}, 36, 0, 108, 144},
        {0, {}, 36, 0, 108 - 1e-9, 144},
        {0, {}, 36, 20, 100, 128},            // measured from the origin
        {0, {36}, 36, 0, 50, 72},             // past the explicit stops: defaults
        {0, {}, 0, 0, 10, none},
        {0, {}, 1e-6, 0, 10, none},
        {0, {}, -36, 0, 10, none},
        {0, {20}, 0, 0, 30, none},
    };
    for (const auto& c : cases) {
        ParaSetup setup;
        setup.indent_left = c.indent;
        for (double p : c.stops) setup.tab_stops.push_back(stop_at(p));
        setup.tab_interval = c.interval;
        AreaTabStop got;
        const bool found = svgscene::next_tab_stop(setup, c.origin, c.pen, got);
        SCOPED_TRACE("indent " + std::to_string(c.indent) + " pen " + std::to_string(c.pen));
        if (std::isnan(c.answer)) {
            EXPECT_FALSE(found);
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_DOUBLE_EQ(got.position, c.answer);
    }
}

TEST(NextTabStop, CopiesTheStopOrMakesALeftStop) {
    ParaSetup setup;
    setup.indent_left = 50;
    setup.tab_stops = {stop_at(30, 2, "."), stop_at(80, 3, "-")};
    AreaTabStop got;
    ASSERT_TRUE(svgscene::next_tab_stop(setup, 100, 105, got));
    EXPECT_EQ(got, (AreaTabStop{130, 2, ",", "."}));
    ASSERT_TRUE(svgscene::next_tab_stop(setup, 100, 140, got));
    EXPECT_EQ(got, (AreaTabStop{150, 0, ".", ""}));  // the indent: left, ".", no leader

    // A huge pen against a tiny interval stops after the bounded number of steps.
    setup = ParaSetup{};
    setup.tab_interval = 1e-5;
    ASSERT_TRUE(svgscene::next_tab_stop(setup, 0, 1e12, got));
    EXPECT_GT(got.position, 1e12 - 1);
}

TEST(FreeSpans, ObstaclesCutTheBand) {
    const std::vector<AreaWrapRect> middle = {{100, 0, 100, 50}};
    EXPECT_EQ(svgscene::free_spans(middle, 10, 20, 0, 300, TouchCounts::no),
              (Spans{{0, 100}, {200, 300}}));
    // Covering everything: nothing left, and the later obstacle is never looked at.
    const std::vector<AreaWrapRect> cover = {{-10, 0, 410, 50}, {100, 0, 1, 50}};
    EXPECT_EQ(svgscene::free_spans(cover, 10, 20, 0, 300, TouchCounts::no), Spans{});
    // Two obstacles, the second cutting both remaining spans' edges.
    const std::vector<AreaWrapRect> two = {{100, 0, 100, 50}, {50, 0, 200, 50}};
    EXPECT_EQ(svgscene::free_spans(two, 10, 20, 0, 300, TouchCounts::no),
              (Spans{{0, 50}, {250, 300}}));
    // Flush with an edge: no zero-width span.
    const std::vector<AreaWrapRect> flush = {{0, 0, 100, 50}, {250, 0, 50, 50}};
    EXPECT_EQ(svgscene::free_spans(flush, 10, 20, 0, 300, TouchCounts::no), (Spans{{100, 250}}));
    // Empty or inverted span; obstacles without area; obstacles beside the span.
    EXPECT_EQ(svgscene::free_spans({}, 0, 1, 5, 5, TouchCounts::no), Spans{});
    EXPECT_EQ(svgscene::free_spans({}, 0, 1, 5, 4, TouchCounts::no), Spans{});
    const std::vector<AreaWrapRect> flat = {{100, 0, 0, 50}, {100, 0, 10, 0}, {-50, 0, 50, 50},
                                            {300, 0, 5, 50}};
    EXPECT_EQ(svgscene::free_spans(flat, 10, 20, 0, 300, TouchCounts::no), (Spans{{0, 300}}));
}

TEST(FreeSpans, TouchingEdges) {
    const std::vector<AreaWrapRect> below = {{100, 20, 100, 50}};  // its top is the band bottom
    const std::vector<AreaWrapRect> above = {{100, -40, 100, 50}};  // its bottom is the band top
    for (const auto* o : {&below, &above}) {
        EXPECT_EQ(svgscene::free_spans(*o, 10, 20, 0, 300, TouchCounts::no), (Spans{{0, 300}}));
        EXPECT_EQ(svgscene::free_spans(*o, 10, 20, 0, 300, TouchCounts::yes),
                  (Spans{{0, 100}, {200, 300}}));
    }
    const std::vector<AreaWrapRect> apart = {{100, 20.5, 100, 50}};
    EXPECT_EQ(svgscene::free_spans(apart, 10, 20, 0, 300, TouchCounts::yes), (Spans{{0, 300}}));
}
