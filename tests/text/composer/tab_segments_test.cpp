// Tab segments (left, centre, right and character tabs with leaders, a stop left of the pen,
// indent to here, the right indent tab, no stop at all) and list marker placement.
#include "text/composer/tab_segments.h"

#include <gtest/gtest.h>

#include <string>

using svgscene::AreaTabStop;
using svgscene::ParaSetup;
using svgscene::TabSegment;

namespace {

// Every byte 2.5 wide.
const svgscene::RangeWidthFn kWidth = [](std::size_t i, std::size_t j) { return (j - i) * 2.5; };

ParaSetup with_stops(std::vector<AreaTabStop> stops) {
    ParaSetup s;
    s.tab_stops = std::move(stops);
    return s;
}

std::vector<TabSegment> lay(const std::string& text, const ParaSetup& setup, double* end_x = nullptr,
                            double* here = nullptr, double start_x = 0) {
    return svgscene::layout_tab_segments(text, 0, text.size(), setup, 0, start_x, 400, kWidth,
                                         end_x, here);
}

const std::string kIndentHere = "\xEF\xB7\x94";
const std::string kRightIndent = "\xEF\xB7\x95";

}  // namespace

TEST(TabSegments, LineWithoutTabs) {
    double end_x = 0;
    const auto s = svgscene::layout_tab_segments("abcd", 1, 3, ParaSetup{}, 0, 10, 400, kWidth,
                                                 &end_x, nullptr);
    EXPECT_EQ(s, (std::vector<TabSegment>{{10, "", 1, 3, "", 0, 0}}));
    EXPECT_EQ(end_x, 15);
}

TEST(TabSegments, StopsByAlignment) {
    double end_x = 0;
    // Two tabs in a row: an empty segment at 100, the rest at 200.
    auto s = lay("\t\tab", with_stops({{100, 0, ".", ""}, {200, 0, ".", ""}}), &end_x);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0], (TabSegment{0, "", 0, 0, "", 0, 0}));
    EXPECT_EQ(s[1], (TabSegment{100, "", 1, 1, "", 0, 0}));
    EXPECT_EQ(s[2], (TabSegment{200, "", 2, 4, "", 0, 0}));
    EXPECT_EQ(end_x, 205);

    // Right tab at 300 before a segment 50 wide (20 bytes): it begins at 250, with a leader
    // from the pen.
    const std::string twenty(20, 'x');
    s = lay("ab\t" + twenty, with_stops({{300, 2, ".", "."}}), &end_x);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1], (TabSegment{300, "end", 3, 23, ".", 5, 250}));
    EXPECT_EQ(end_x, 300);

    // Centre tab at 100 before 10 bytes (25 wide): begins at 87.5, ends 112.5.
    s = lay("\t0123456789", with_stops({{100, 1, ".", "-"}}), &end_x);
    EXPECT_EQ(s[1], (TabSegment{100, "middle", 1, 11, "-", 0, 87.5}));
    EXPECT_EQ(end_x, 112.5);
}

TEST(TabSegments, CharacterAlignedTabs) {
    double end_x = 0;
    // "12.5": the point (after 2 bytes, 5 wide) lands on 200.
    auto s = lay("\t12.5", with_stops({{200, 3, ".", ""}}), &end_x);
    EXPECT_EQ(s[1], (TabSegment{195, "", 1, 5, "", 0, 0}));
    EXPECT_EQ(end_x, 205);
    // "125" has no point: the segment ends at 200.
    s = lay("\t125", with_stops({{200, 3, ".", ""}}), &end_x);
    EXPECT_EQ(s[1], (TabSegment{200, "end", 1, 4, "", 0, 0}));
    // An empty alignment text, and a point only after the next tab, both end at the stop.
    s = lay("\t125", with_stops({{200, 3, "", ""}}));
    EXPECT_EQ(s[1].anchor, "end");
    s = lay("\t12\t.5", with_stops({{200, 3, ".", ""}, {300, 0, ".", ""}}));
    EXPECT_EQ(s[1], (TabSegment{200, "end", 1, 3, "", 0, 0}));
    // A multi-byte alignment character.
    s = lay("\t1\xC2\xB7" "5", with_stops({{200, 3, "\xC2\xB7", ""}}));
    EXPECT_EQ(s[1].x, 197.5);
}

TEST(TabSegments, NeverLeftOfThePen) {
    double end_x = 0;
    // A right stop at 30 before 40 bytes (100 wide) would begin at -70: the segment stays at
    // the pen (after "ab", 5) without its leader.
    const std::string forty(40, 'x');
    auto s = lay("ab\t" + forty, with_stops({{30, 2, ".", "."}}), &end_x);
    EXPECT_EQ(s[1], (TabSegment{5, "", 3, 43, "", 0, 0}));
    EXPECT_EQ(end_x, 105);
    // A leader at a stop that lands exactly on the pen is dropped (no gap to fill).
    s = lay("ab\tc", with_stops({{5.0000001, 0, ".", "."}}));
    EXPECT_EQ(s[1].leader, "");
    // No stop at all (no interval): the text goes on at the pen.
    s = lay("ab\tc", ParaSetup{}, &end_x);
    EXPECT_EQ(s[1], (TabSegment{5, "", 3, 4, "", 0, 0}));
    EXPECT_EQ(end_x, 7.5);
    // Past the explicit stops, the default interval.
    ParaSetup interval;
    interval.tab_interval = 36;
    s = lay("ab\tc", interval);
    EXPECT_EQ(s[1].x, 36);
}

TEST(TabSegments, IndentToHereAndRightIndentTab) {
    double end_x = 0;
    double here = -1;
    auto s = lay("ab" + kIndentHere + "cd", ParaSetup{}, &end_x, &here, 10);
    EXPECT_EQ(here, 15);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[1], (TabSegment{15, "", 5, 7, "", 0, 0}));
    EXPECT_EQ(end_x, 20);

    // The rest of the line flush against the right edge (400).
    s = lay("ab" + kRightIndent + "cd", ParaSetup{}, &end_x);
    EXPECT_EQ(s[1], (TabSegment{400, "end", 5, 7, "", 0, 0}));
    EXPECT_EQ(end_x, 400);
    // Too long for the room left: it stays at the pen.
    const std::string long_text(200, 'x');
    s = lay(std::string(100, 'y') + kRightIndent + long_text, ParaSetup{});
    EXPECT_EQ(s[1].x, 250);
    EXPECT_EQ(s[1].anchor, "");

    EXPECT_EQ(svgscene::find_first_tab("ab" + kRightIndent, 0, 99), 2u);
    EXPECT_EQ(svgscene::find_first_tab("ab" + kRightIndent, 0, 4), std::nullopt);
    EXPECT_EQ(svgscene::find_first_tab("\xEF\xB7\x96\t", 0, 9), 3u);
    EXPECT_EQ(svgscene::find_first_tab("\t", 1, 9), std::nullopt);
}

TEST(ListMarkerPlacement, AlignmentAndTabAfterMarker) {
    ParaSetup s = with_stops({{40, 0, ".", ""}});
    s.marker = {"1.", 10, true, "r"};
    auto m = svgscene::place_list_marker(s, 0, 20);
    EXPECT_EQ(m.text_start, 40);
    EXPECT_EQ(m.marker_x, 40);
    EXPECT_EQ(m.marker_anchor, "end");
    s.marker.alignment = "c";
    m = svgscene::place_list_marker(s, 0, 20);
    EXPECT_EQ(m.marker_x, 30);
    EXPECT_EQ(m.marker_anchor, "middle");
    s.marker.alignment = "l";
    m = svgscene::place_list_marker(s, 0, 20);
    EXPECT_EQ(m.marker_x, 20);
    EXPECT_EQ(m.marker_anchor, "");

    s.marker.alignment = "r";
    s.marker.flag = false;  // no tab after the marker
    m = svgscene::place_list_marker(s, 0, 20);
    EXPECT_EQ(m.text_start, 30);
    EXPECT_EQ(m.marker_x, 20);
    EXPECT_EQ(m.marker_anchor, "");

    s.marker.flag = true;
    s.marker.width = -5;  // a negative width counts as 0
    s.tab_stops.clear();
    m = svgscene::place_list_marker(s, 0, 20);
    EXPECT_EQ(m.text_start, 20);

    s.marker.text.clear();  // no marker
    m = svgscene::place_list_marker(s, 0, 20);
    EXPECT_EQ(m.text_start, 20);
    EXPECT_EQ(m.marker_x, 20);
}
