// The plain run-list composer: greedy lines at spaces, paragraphs at line feeds, areas filled in
// order, a word wider than its line set alone, the largest size of a line setting its leading,
// overflow, and a pause asked by the progress callback.
#include "text/composer/run_list_composer.h"

#include <gtest/gtest.h>

using namespace svgscene;

namespace {

// Half an em per byte.
const AreaMeasureFn kMeasure = [](const std::string& text, const AreaFont& font) {
    return static_cast<double>(text.size()) * font.size * 0.5;
};

AreaRun run(const std::string& text, double size = 10) {
    AreaRun r;
    r.text = text;
    r.font.size = size;
    return r;
}

std::vector<std::string> texts(const AreaReflow& reflow) {
    std::vector<std::string> out;
    for (const AreaTspan& line : reflow.lines) out.push_back(line.text);
    return out;
}

AreaAttrs auto_leading() {
    AreaAttrs a;
    a.auto_leading = true;
    return a;
}

}  // namespace

TEST(RunListComposer, LinesParagraphsAndAreas) {
    // 5 points per byte: 50 points hold 10 bytes; lines are 12 points high.
    const std::vector<AreaRun> runs = {run("aaa bbb ccc dddddddddddddd\n"), run("\nee ff")};
    const std::vector<AreaFrame> frames = {{0, 0, 50, 24}, {0, 100, 50, 40}};
    const AreaRunsReflow r =
        reflow_area_runs(runs, frames, {auto_leading(), auto_leading()}, kMeasure, nullptr, {});
    EXPECT_EQ(r.text, runs[0].text + runs[1].text);
    EXPECT_EQ(r.run_starts, (std::vector<std::uint64_t>{0, 27, 33}));
    ASSERT_EQ(r.areas.size(), 2u);
    EXPECT_EQ(texts(r.areas[0].reflow), (std::vector<std::string>{"aaa bbb", "ccc"}));
    // The long word stands alone; the empty paragraph takes a line of its own.
    EXPECT_EQ(texts(r.areas[1].reflow), (std::vector<std::string>{"dddddddddddddd", "", "ee ff"}));
    EXPECT_FALSE(r.overset);
    EXPECT_EQ(r.areas[1].start, 12u);
    EXPECT_EQ(r.areas[0].available, 33u);
    const AreaTspan& first = r.areas[0].reflow.lines[0];
    EXPECT_DOUBLE_EQ(first.y, 8);  // 0.8 em below the top
    EXPECT_DOUBLE_EQ(first.line_height, 12);
    EXPECT_DOUBLE_EQ(r.areas[1].reflow.lines[0].y, 108);
}

TEST(RunListComposer, TheLargestSizeSetsTheLeadingAndOverflowIsReported) {
    const std::vector<AreaRun> runs = {run("a "), run("B", 20), run(" c d e f g h")};
    const AreaRunsReflow r =
        reflow_area_runs(runs, {{0, 0, 1000, 30}}, {auto_leading()}, kMeasure, nullptr, {});
    ASSERT_EQ(r.areas.size(), 1u);
    ASSERT_EQ(r.areas[0].reflow.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(r.areas[0].reflow.lines[0].line_height, 24);
    EXPECT_FALSE(r.overset);

    // Fixed leading; a frame too short for one line takes nothing.
    AreaAttrs fixed;
    fixed.auto_leading = false;
    fixed.leading = 40;
    const AreaRunsReflow short_frame =
        reflow_area_runs(runs, {{0, 0, 1000, 30}}, {fixed}, kMeasure, nullptr, {});
    EXPECT_TRUE(short_frame.overset);
    EXPECT_TRUE(short_frame.areas[0].reflow.lines.empty());
    EXPECT_TRUE(reflow_area_runs(runs, {}, {}, kMeasure, nullptr, {}).overset);
}

TEST(RunListComposer, AStopHookMayPause) {
    const std::vector<AreaRun> runs = {run("a\nb\nc")};
    const std::vector<AreaFrame> frames(3, AreaFrame{0, 0, 100, 12});
    AreaRunsOptions options;
    options.stop_hook = [](std::size_t i) { return i >= 2; };
    const AreaRunsReflow r = reflow_area_runs(runs, frames, {}, kMeasure, &options, {});
    EXPECT_EQ(r.areas.size(), 2u);
    EXPECT_TRUE(r.stopped_by_request);
    EXPECT_TRUE(r.overset);
}
