#include "text/layout/story_layout_loops.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/story/line_styles.h"

namespace idml::proxy {

namespace {

constexpr double kReserveTolerance = 1e-6;
constexpr double kBalanceResolution = 0.05;

bool reserves_settled(const StoryLayout& layout, const std::vector<double>& heights) {
    if (heights.size() != layout.cell_trims.size()) return false;
    for (std::size_t k = 0; k < heights.size(); ++k)
        if (!(std::fabs(heights[k] - layout.cell_trims[k]) <= kReserveTolerance)) return false;
    return true;
}

}  // namespace

void store_footnote_placement(StoryLayout& layout, FootnotePlacement&& placement) {
    layout.footnotes = std::move(placement.footnotes);
    layout.footnote_areas = std::move(placement.areas);
    layout.footnotes_moved = placement.moved;
    layout.footnotes_overset = placement.overset;
}

std::vector<StyleSpan> line_style_spans_of(const StoryLayout& layout) {
    const std::size_t count = layout.paragraphs.size();
    std::vector<std::vector<std::pair<std::uint64_t, std::uint64_t>>> ranges(count);
    const std::vector<std::uint64_t>& starts = layout.run_paragraph_starts;
    for (const FrameLayout& frame : layout.frames)
        for (const LayoutLine& line : frame.lines) {
            if (line.start >= line.end || starts.empty()) continue;
            const auto it = std::upper_bound(starts.begin(), starts.end(), line.start);
            const std::size_t p =
                it == starts.begin() ? 0 : static_cast<std::size_t>(it - starts.begin()) - 1;
            if (p < count) ranges[p].emplace_back(line.start, line.end);
        }
    std::vector<StyleSpan> spans;
    for (std::size_t p = 0; p < count; ++p) {
        const std::vector<LineStyle>& rules = layout.paragraphs[p].style_lists.line;
        if (ranges[p].empty() || rules.empty()) continue;
        std::sort(ranges[p].begin(), ranges[p].end());
        std::vector<StyleSpan> got = apply_line_styles(ranges[p], rules);
        spans.insert(spans.end(), std::make_move_iterator(got.begin()),
                     std::make_move_iterator(got.end()));
    }
    return spans;
}

StoryLayout run_line_style_loop(const LayoutLoopSteps& steps,
                                const std::vector<double>* footnote_reserves,
                                const std::vector<double>* frame_limits) {
    StoryLayout first = steps.pass(nullptr, footnote_reserves, frame_limits);
    if (!first.composed || !first.has_line_styles) return first;
    const std::vector<StyleSpan> spans = steps.line_style_spans(first);
    if (spans.empty()) return first;
    StoryLayout second = steps.pass(&spans, footnote_reserves, frame_limits);
    if (!second.composed) return first;
    second.line_style_mark = 2;
    return second;
}

StoryLayout run_footnote_loop(const LayoutLoopSteps& steps,
                              const std::vector<double>* frame_limits) {
    StoryLayout layout = run_line_style_loop(steps, nullptr, frame_limits);
    if (!layout.composed || layout.footnote_count == 0) return layout;
    for (std::uint64_t i = 1;; ++i) {
        FootnotePlacement placement = steps.place_footnotes(layout);
        if (reserves_settled(layout, placement.heights)) {
            store_footnote_placement(layout, std::move(placement));
            layout.pass_mode = i;
            return layout;
        }
        if (i == kMaxFootnoteLayouts) break;
        StoryLayout next = run_line_style_loop(steps, &placement.heights, frame_limits);
        if (!next.composed) break;
        layout = std::move(next);
    }
    // The heights did not settle: keep the last layout with a placement made over it.
    store_footnote_placement(layout, steps.place_footnotes(layout));
    layout.footnotes_unconverged = true;
    layout.pass_mode = kMaxFootnoteLayouts;
    return layout;
}

StoryLayout run_layout_loops(const LayoutLoopSteps& steps) {
    StoryLayout first = run_footnote_loop(steps, nullptr);
    if (!first.composed || !first.complete) return first;
    std::uint64_t balanced = 0;
    std::uint64_t skipped = 0;
    const std::vector<double> limits = steps.balance_limits(first, balanced, skipped);
    if (limits.empty()) {
        first.balance_skipped = skipped;
        return first;
    }
    StoryLayout second = run_footnote_loop(steps, &limits);
    if (second.composed) {
        second.balanced_frames = balanced;
        second.balance_skipped = skipped;
        return second;
    }
    first.balance_skipped = balanced + skipped;
    return first;
}

double balance_height(double hi, const std::function<bool(double)>& fits, std::uint64_t& probes) {
    double lo = 0;
    probes = 0;
    while (hi - lo > kBalanceResolution && probes < kMaxBalanceProbes) {
        const double mid = (hi + lo) * 0.5;
        ++probes;
        if (fits(mid)) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    return hi;
}

}  // namespace idml::proxy
