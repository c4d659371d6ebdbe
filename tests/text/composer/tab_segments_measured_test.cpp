// Tab segments measured as the composer measures a line: through measure_area_range with the
// font-free estimate (widths reckoned by hand) and with the text engine over DejaVu Sans (the
// tab stops' promises checked against the engine's own widths).
#include <gtest/gtest.h>

#include "tests/gfx/font_test_config.h"
#include "text/composer/range_measure.h"
#include "text/composer/tab_segments.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

// "Item", a character tab at 100 (","), a centre tab at 200 and a right tab at 300 with dot
// leaders, on a line whose text starts at 20 (the tab origin 10).
struct Line {
    std::string text = "Item\t12,50\tmid\tEnd";
    AreaFont font;
    AreaMeasureFn measure;
    RangeMeasureContext c;
    ParaSetup setup;

    explicit Line(AreaMeasureFn m) : measure(std::move(m)) {
        font.size = 10;
        c.text = &text;
        c.font = &font;
        c.measure = &measure;
        setup.tab_stops = {{90, 3, ",", "."}, {190, 1, ".", ""}, {290, 2, ".", "."}};
    }
    double width(std::size_t i, std::size_t j) const { return measure_area_range(c, i, j); }
    std::vector<TabSegment> lay(double* end_x) const {
        return layout_tab_segments(text, 0, text.size(), setup, 10, 20, 400,
                                   [this](std::size_t i, std::size_t j) { return width(i, j); },
                                   end_x, nullptr);
    }
};

}  // namespace

TEST(TabSegmentsMeasured, WithTheWidthEstimate) {
    Line line(idml::proxy::estimate_area_measure());
    // The estimate: every character half an em (5 at size 10), so "Item" is 20 wide, "12"
    // before the comma 10, "mid" and "End" 15.
    double end_x = 0;
    const auto s = line.lay(&end_x);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], (TabSegment{20, "", 0, 4, "", 0, 0}));
    EXPECT_EQ(s[1], (TabSegment{90, "", 5, 10, ".", 40, 90}));  // the comma lands on 100
    EXPECT_EQ(s[2], (TabSegment{200, "middle", 11, 14, "", 0, 0}));
    EXPECT_EQ(s[3], (TabSegment{300, "end", 15, 18, ".", 207.5, 285}));
    EXPECT_EQ(end_x, 300);
}

TEST(TabSegmentsMeasured, WithTheTextEngine) {
    qv::test::use_test_fontconfig();
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    Line line(area_measure_with(&engine));
    line.font.family = "DejaVu Sans";
    double end_x = 0;
    const auto s = line.lay(&end_x);
    ASSERT_EQ(s.size(), 4u);
    // Each stop keeps its promise in the engine's widths.
    EXPECT_NEAR(s[1].x + line.width(5, 7), 100, 1e-9);
    EXPECT_NEAR(s[1].leader_from, 20 + line.width(0, 4), 1e-9);
    EXPECT_EQ(s[2].x, 200);
    EXPECT_NEAR(s[3].leader_to + line.width(15, 18), 300, 1e-9);
    EXPECT_EQ(end_x, 300);
    EXPECT_GT(line.width(0, 4), 0);
}

}  // namespace svgscene
