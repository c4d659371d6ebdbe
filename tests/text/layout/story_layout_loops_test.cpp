// The loops of the story layout driver against fake passes and placements: footnote heights
// that settle at once or never, the line-style second layout, a repeated layout that fails,
// balancing with and without a limit, and the bisection's probe bound.
#include "text/layout/story_layout_loops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using idml::proxy::FootnotePlacement;
using idml::proxy::LayoutLoopSteps;
using idml::proxy::StoryLayout;
using idml::proxy::StyleSpan;

namespace {

// A fake pass: composed, two cells, footnotes when asked; counts its calls and records what it
// was given.
struct FakePass {
    int calls = 0;
    bool footnotes = false;
    bool line_styles = false;
    int fail_from = 1 << 30;  // calls from this one on give a layout that is not composed
    std::vector<std::vector<double>> reserves_seen;
    std::vector<bool> spans_seen;
    std::vector<bool> limits_seen;

    StoryLayout operator()(const std::vector<StyleSpan>* spans, const std::vector<double>* reserves,
                           const std::vector<double>* limits) {
        ++calls;
        StoryLayout layout;
        spans_seen.push_back(spans != nullptr);
        limits_seen.push_back(limits != nullptr);
        reserves_seen.push_back(reserves ? *reserves : std::vector<double>{});
        if (calls >= fail_from) return layout;
        layout.composed = true;
        layout.cell_trims = reserves ? *reserves : std::vector<double>{0, 0};
        layout.footnote_count = footnotes ? 1 : 0;
        layout.has_line_styles = line_styles;
        return layout;
    }
};

LayoutLoopSteps steps_over(FakePass& pass) {
    LayoutLoopSteps steps;
    steps.pass = [&pass](const std::vector<StyleSpan>* s, const std::vector<double>* r,
                         const std::vector<double>* l) { return pass(s, r, l); };
    steps.place_footnotes = [](const StoryLayout& layout) {
        FootnotePlacement placement;
        placement.heights = layout.cell_trims;
        return placement;
    };
    steps.line_style_spans = [](const StoryLayout&) {
        return std::vector<StyleSpan>{{0, 4, "CharacterStyle/first line"}};
    };
    steps.balance_limits = [](const StoryLayout&, std::uint64_t&, std::uint64_t&) {
        return std::vector<double>{};
    };
    return steps;
}

}  // namespace

TEST(StoryLayoutLoops, FootnoteHeightsThatSettleAtOnceLayOutOnce) {
    FakePass pass;
    pass.footnotes = true;
    const StoryLayout layout = idml::proxy::run_layout_loops(steps_over(pass));
    EXPECT_TRUE(layout.composed);
    EXPECT_EQ(pass.calls, 1);
    EXPECT_EQ(layout.pass_mode, 1u);
    EXPECT_FALSE(layout.footnotes_unconverged);
}

TEST(StoryLayoutLoops, FootnoteHeightsThatNeverSettleStopAfterSixLayouts) {
    FakePass pass;
    pass.footnotes = true;
    LayoutLoopSteps steps = steps_over(pass);
    int placements = 0;
    // Every placement asks one point more than the layout reserved.
    steps.place_footnotes = [&placements](const StoryLayout& layout) {
        ++placements;
        FootnotePlacement placement;
        for (double trim : layout.cell_trims) placement.heights.push_back(trim + 1);
        placement.moved = 7;
        return placement;
    };
    const StoryLayout layout = idml::proxy::run_layout_loops(steps);
    EXPECT_EQ(pass.calls, 6);
    EXPECT_EQ(placements, 7);  // one per layout, and the last once more to store it
    EXPECT_TRUE(layout.footnotes_unconverged);
    EXPECT_EQ(layout.pass_mode, 6u);
    EXPECT_EQ(layout.footnotes_moved, 7u);
    // Each repeat reserves what the placement over the previous layout asked.
    ASSERT_EQ(pass.reserves_seen.size(), 6u);
    EXPECT_TRUE(pass.reserves_seen[0].empty());
    EXPECT_EQ(pass.reserves_seen[5], (std::vector<double>{5, 5}));
}

TEST(StoryLayoutLoops, AFailedRepeatKeepsTheLayoutBeforeIt) {
    FakePass pass;
    pass.footnotes = true;
    pass.fail_from = 3;
    LayoutLoopSteps steps = steps_over(pass);
    steps.place_footnotes = [](const StoryLayout& layout) {
        FootnotePlacement placement;
        for (double trim : layout.cell_trims) placement.heights.push_back(trim + 2);
        return placement;
    };
    const StoryLayout layout = idml::proxy::run_layout_loops(steps);
    EXPECT_EQ(pass.calls, 3);
    EXPECT_TRUE(layout.composed);
    EXPECT_EQ(layout.cell_trims, (std::vector<double>{2, 2}));  // the second layout's
    EXPECT_TRUE(layout.footnotes_unconverged);
    EXPECT_EQ(layout.pass_mode, 6u);
}

TEST(StoryLayoutLoops, LineStylesTakeASecondLayoutWithTheirSpans) {
    FakePass pass;
    pass.line_styles = true;
    const StoryLayout layout = idml::proxy::run_layout_loops(steps_over(pass));
    EXPECT_EQ(pass.calls, 2);
    EXPECT_EQ(pass.spans_seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(layout.line_style_mark, 2u);

    // No spans from the composed lines: the first layout stands.
    FakePass plain;
    plain.line_styles = true;
    LayoutLoopSteps steps = steps_over(plain);
    steps.line_style_spans = [](const StoryLayout&) { return std::vector<StyleSpan>{}; };
    EXPECT_EQ(idml::proxy::run_layout_loops(steps).line_style_mark, 1u);
    EXPECT_EQ(plain.calls, 1);

    // A second layout that fails leaves the first, unmarked.
    FakePass failing;
    failing.line_styles = true;
    failing.fail_from = 2;
    const StoryLayout kept = idml::proxy::run_layout_loops(steps_over(failing));
    EXPECT_TRUE(kept.composed);
    EXPECT_EQ(kept.line_style_mark, 1u);
}

TEST(StoryLayoutLoops, BalancingLaysOutOnceMoreWithTheLimits) {
    FakePass pass;
    LayoutLoopSteps steps = steps_over(pass);
    steps.balance_limits = [](const StoryLayout&, std::uint64_t& balanced, std::uint64_t& skipped) {
        balanced = 1;
        skipped = 2;
        return std::vector<double>{std::numeric_limits<double>::infinity(), 140};
    };
    const StoryLayout layout = idml::proxy::run_layout_loops(steps);
    EXPECT_EQ(pass.limits_seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(layout.balanced_frames, 1u);
    EXPECT_EQ(layout.balance_skipped, 2u);

    // The balanced layout fails: the first stands and counts every frame as skipped.
    FakePass failing;
    failing.fail_from = 2;
    LayoutLoopSteps failing_steps = steps_over(failing);
    failing_steps.balance_limits = steps.balance_limits;
    const StoryLayout first = idml::proxy::run_layout_loops(failing_steps);
    EXPECT_TRUE(first.composed);
    EXPECT_EQ(first.balanced_frames, 0u);
    EXPECT_EQ(first.balance_skipped, 3u);

    // An incomplete layout is never balanced.
    FakePass partial;
    LayoutLoopSteps partial_steps = steps_over(partial);
    partial_steps.pass = [&partial](const std::vector<StyleSpan>* s, const std::vector<double>* r,
                                    const std::vector<double>* l) {
        StoryLayout layout = partial(s, r, l);
        layout.complete = false;
        return layout;
    };
    partial_steps.balance_limits = steps.balance_limits;
    (void)idml::proxy::run_layout_loops(partial_steps);
    EXPECT_EQ(partial.calls, 1);
}

TEST(StoryLayoutLoops, BalancingBisectionStopsAfterTwelveProbes) {
    struct Case {
        double hi;
        double needed;  // the text fits from this height on
        std::uint64_t probes;
    };
    // A wide interval stops at twelve probes; a narrow one when it is 0.05 wide.
    for (const Case c : {Case{1e6, 1234.5, 12}, Case{1.0, 0.3, 5}, Case{0.05, 0.01, 0}}) {
        std::uint64_t probes = 99;
        const double hi = idml::proxy::balance_height(
            c.hi, [&](double h) { return h >= c.needed; }, probes);
        EXPECT_EQ(probes, c.probes) << c.hi;
        EXPECT_GE(hi, c.needed);
        EXPECT_LE(hi, c.hi);
    }
}

TEST(StoryLayoutLoops, LineRangesOfEachParagraphBecomeItsLineStyleSpans) {
    StoryLayout layout;
    layout.paragraphs.resize(2);
    layout.paragraphs[1].style_lists.line = {{"CharacterStyle/a", 1, 0},
                                             {"CharacterStyle/b", 1, 1}};
    layout.run_paragraph_starts = {0, 10};
    layout.frames.resize(1);
    for (auto [s, e] : {std::pair{0, 10}, {10, 15}, {15, 15}, {20, 26}, {15, 20}}) {
        idml::proxy::LayoutLine line;
        line.start = s;
        line.end = e;
        layout.frames[0].lines.push_back(line);
    }
    const std::vector<StyleSpan> spans = idml::proxy::line_style_spans_of(layout);
    // Paragraph 0 has no rules; the empty line is skipped; the lines are taken in order.
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0], (StyleSpan{10, 15, "CharacterStyle/a"}));
    EXPECT_EQ(spans[1], (StyleSpan{15, 20, "CharacterStyle/b"}));
    EXPECT_EQ(spans[2], (StyleSpan{20, 26, "CharacterStyle/b"}));
}
