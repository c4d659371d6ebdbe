#pragma once
// The three loops of the story layout driver over a layout pass, written against the steps they
// call so that the driver binds them to the real pass and footnote placement, and tests bind
// them to fakes: the line-style loop, the footnote loop (at most six layouts) and the bisection
// of column balancing (at most twelve probes).

#include <cstdint>
#include <functional>
#include <vector>

#include "text/layout/footnote_layout.h"
#include "text/layout/story_layout.h"
#include "text/story/style_lists.h"

namespace idml::proxy {

// What one run of the footnote placement gives: the placed footnotes and their areas, two
// totals, and the height each cell needs at its foot (one per cell).
struct FootnotePlacement {
    std::vector<FootnoteLayout> footnotes;
    std::vector<FootnoteArea> areas;
    std::uint64_t moved = 0;
    std::uint64_t overset = 0;
    std::vector<double> heights;
};

// Storing a placement into the layout it was made for.
void store_footnote_placement(StoryLayout& layout, FootnotePlacement&& placement);

struct LayoutLoopSteps {
    // One pass with optional style spans, footnote reserves (per cell) and frame limits (per
    // frame).
    std::function<StoryLayout(const std::vector<StyleSpan>*, const std::vector<double>*,
                              const std::vector<double>*)>
        pass;
    std::function<FootnotePlacement(const StoryLayout&)> place_footnotes;
    // The style spans the line-dependent styles of a composed layout give.
    std::function<std::vector<StyleSpan>(const StoryLayout&)> line_style_spans;
    // Frame limits that balance the layout's columns; empty when nothing is balanced.
    std::function<std::vector<double>(const StoryLayout&, std::uint64_t&, std::uint64_t&)>
        balance_limits;
};

inline constexpr std::uint64_t kMaxFootnoteLayouts = 6;
inline constexpr std::uint64_t kMaxBalanceProbes = 12;

[[nodiscard]] StoryLayout run_line_style_loop(const LayoutLoopSteps& steps,
                                              const std::vector<double>* footnote_reserves,
                                              const std::vector<double>* frame_limits);
[[nodiscard]] StoryLayout run_footnote_loop(const LayoutLoopSteps& steps,
                                            const std::vector<double>* frame_limits);
// The footnote loop, then balancing when the first layout is composed and complete.
[[nodiscard]] StoryLayout run_layout_loops(const LayoutLoopSteps& steps);

// The line ranges of every paragraph's composed lines turned into the spans of its line styles.
[[nodiscard]] std::vector<StyleSpan> line_style_spans_of(const StoryLayout& layout);

// Bisection for the lowest height in (0, hi] at which `fits` holds: stops when the interval is
// no wider than 0.05 or after twelve probes; `probes` counts them. Returns the final hi.
[[nodiscard]] double balance_height(double hi, const std::function<bool(double)>& fits,
                                    std::uint64_t& probes);

}  // namespace idml::proxy
