// The tab-stop list text of the paragraph overrides: shortest positions, the strict reader and
// its stable sort.
#include "text/composer/tab_stop_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

using svgscene::AreaTabStop;

TEST(TabStopText, FormatsShortestPositionsAndEmptyNamesForUnknownCodes) {
    const std::vector<AreaTabStop> stops = {
        {0.1, 0, ".", ""}, {1.0 / 3, 3, ",", "."}, {72, 7, ":", ""},
        {std::numeric_limits<double>::infinity(), 1, ".", "-"}};
    const std::string text = svgscene::format_tab_stops(stops);
    EXPECT_EQ(text, "0.1|Left|.|;0.3333333333333333|Character|,|.;72||:|;0|Center|.|-");
    EXPECT_EQ(svgscene::format_tab_stops({}), "");
    // A third of a point needs more than 15 digits, and reads back exactly.
    std::vector<AreaTabStop> back;
    ASSERT_TRUE(svgscene::parse_tab_stops("0.3333333333333333|Left", back));
    EXPECT_EQ(back[0].position, 1.0 / 3);
}

TEST(TabStopText, ReadsSortedStablyWithDefaults) {
    std::vector<AreaTabStop> stops;
    ASSERT_TRUE(svgscene::parse_tab_stops(
        ";72|Left;; 36 \t|\r\nRight |.|;36|CenterAlign|::|x ;1e1|CharacterAlign|", stops));
    const std::vector<AreaTabStop> expected = {{10, 3, ".", ""},
                                               {36, 2, ".", ""},
                                               {36, 1, "::", "x "},
                                               {72, 0, ".", ""}};
    EXPECT_EQ(stops, expected);
    ASSERT_TRUE(svgscene::parse_tab_stops("", stops));
    EXPECT_TRUE(stops.empty());
}

TEST(TabStopText, AnyMalformedStopFailsTheWholeList) {
    for (const char* bad : {"72", "72|Left|.|x|y", "|Left", " |Left", "72|Decimal", "72|left",
                            "72|", "inf|Left", "nan|Left", "1e999|Left", "72pt|Left",
                            "36|Right;72", "36|Right; ", "72|Left|.|a|b;36|Right"}) {
        std::vector<AreaTabStop> stops = {{1, 0, ".", ""}};
        EXPECT_FALSE(svgscene::parse_tab_stops(bad, stops)) << bad;
        EXPECT_TRUE(stops.empty()) << bad;
    }
    // A leader holding a separator does not survive a round trip.
    std::vector<AreaTabStop> stops;
    EXPECT_FALSE(svgscene::parse_tab_stops(svgscene::format_tab_stops({{36, 0, ".", "a|b"}}), stops));
}

}  // namespace
