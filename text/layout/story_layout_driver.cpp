#include "text/layout/story_layout_driver.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "idml/model/doc_model.h"
#include "idml/model/footnote_options.h"
#include "idml/model/text_frame_options.h"
#include "text/composer/run_list_composer.h"
#include "text/layout/cell_area_attrs.h"
#include "text/layout/footnote_placement.h"
#include "text/layout/frame_caches.h"
#include "text/layout/story_layout_loops.h"
#include "text/layout/story_pass_cells.h"
#include "text/story/resolved_text_attrs.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

namespace {

constexpr double kBalanceResolution = 0.05;

LayoutLoopSteps real_steps(DocModel& document, const StoryModel& story,
                           const svgscene::AreaMeasureFn& measure, bool use_style_memo) {
    LayoutLoopSteps steps;
    steps.pass = [&document, story, &measure, use_style_memo](const std::vector<StyleSpan>* spans,
                                                              const std::vector<double>* reserves,
                                                              const std::vector<double>* limits) {
        return layout_story_once(document, story, measure, use_style_memo, spans, reserves, limits);
    };
    const FootnoteOptions options = read_footnote_options(document);
    steps.place_footnotes = [&document, &measure, options](const StoryLayout& layout) {
        return place_footnotes(document, measure, layout, options);
    };
    steps.line_style_spans = line_style_spans_of;
    steps.balance_limits = [&document, &measure](const StoryLayout& layout, std::uint64_t& balanced,
                                                 std::uint64_t& skipped) {
        return column_balance_limits(layout, document, measure, balanced, skipped);
    };
    return steps;
}

// The paragraph holding a story offset: the last paragraph start not above it.
std::uint64_t paragraph_at(const StoryLayout& layout, std::uint64_t offset) {
    const std::vector<std::uint64_t>& starts = layout.run_paragraph_starts;
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    return it == starts.begin() ? 0 : static_cast<std::uint64_t>(it - starts.begin()) - 1;
}

// Whether the text that frame `cells` holds fits when none of those cells reaches below
// `bottom`: the frame's text is composed again into its clamped cells alone.
bool fits_in_height(const StoryLayout& layout, const std::vector<std::uint64_t>& cells,
                    double bottom, const std::vector<svgscene::AreaAttrs>& cell_attrs,
                    const svgscene::AreaMeasureFn& measure) {
    std::uint64_t start = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t end = 0;
    for (const std::uint64_t c : cells) {
        const CellSpan& span = layout.cell_spans[c];
        if (!span.has_text) continue;
        start = std::min(start, span.start);
        end = std::max(end, span.end);
    }
    if (start >= end) return true;
    std::vector<svgscene::AreaRun> runs;
    for (std::size_t r = 0; r < layout.runs.size(); ++r) {
        const std::uint64_t a = std::max(start, layout.run_starts[r]);
        const std::uint64_t b = std::min(end, layout.run_starts[r + 1]);
        if (a >= b) continue;
        svgscene::AreaRun run;
        run.text = layout.runs[r].text.substr(a - layout.run_starts[r], b - a);
        run.font = layout.runs[r].attrs.area_font();
        runs.push_back(std::move(run));
    }
    const std::uint64_t paragraph = paragraph_at(layout, start);
    std::vector<svgscene::AreaFrame> frames;
    std::vector<svgscene::AreaAttrs> attrs;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const LayoutCell& cell = layout.cells[cells[k]];
        const double height = std::min(bottom, cell.y + cell.height) - cell.y;
        frames.push_back(
            {cell.x, cell.y, cell.width > 0 ? cell.width : 1, height > 0 ? height : 1});
        svgscene::AreaAttrs a = cell_attrs[k];
        if (paragraph < layout.paragraphs.size())
            a.align = justification_code(layout.paragraphs[paragraph].justification);
        a.para_override_base = paragraph;
        attrs.push_back(std::move(a));
    }
    return !svgscene::reflow_area_runs(runs, frames, attrs, measure, nullptr, {}).overset;
}

}  // namespace

StoryLayout layout_story(DocModel& document, const StoryModel& story,
                         const svgscene::AreaMeasureFn& measure, bool use_style_memo,
                         const LayoutSink* layout_sink) {
    const LayoutSinkScope sink(layout_sink);
    // A nested call finds the outer call's memo installed and leaves it in place.
    std::optional<StyleMemoScope> memo;
    if (use_style_memo) memo.emplace(document, story.part);
    return run_layout_loops(real_steps(document, story, measure, use_style_memo));
}

StoryLayout layout_with_footnotes(DocModel& document, const StoryModel& story,
                                  const svgscene::AreaMeasureFn& measure, bool use_style_memo,
                                  const std::vector<double>* frame_limits) {
    return run_footnote_loop(real_steps(document, story, measure, use_style_memo), frame_limits);
}

StoryLayout layout_with_line_styles(DocModel& document, const StoryModel& story,
                                    const svgscene::AreaMeasureFn& measure, bool use_style_memo,
                                    const std::vector<double>* footnote_reserves,
                                    const std::vector<double>* frame_limits) {
    return run_line_style_loop(real_steps(document, story, measure, use_style_memo),
                               footnote_reserves, frame_limits);
}

std::vector<double> column_balance_limits(const StoryLayout& layout, DocModel& document,
                                          const svgscene::AreaMeasureFn& measure,
                                          std::uint64_t& balanced, std::uint64_t& skipped) {
    balanced = 0;
    skipped = 0;
    std::vector<bool> candidate(layout.frames.size(), false);
    std::uint64_t candidates = 0;
    for (std::size_t f = 0; f < layout.frames.size(); ++f) {
        const FrameLayout& frame = layout.frames[f];
        if (frame.columns.size() < 2 ||
            !cached_frame_options(document, frame.frame_ref).vertical_balance_columns)
            continue;
        candidate[f] = true;
        ++candidates;
    }
    if (candidates == 0) return {};
    if (layout.cells_rebuilt || !layout.tables.empty() || layout.ledger_tables != 0 ||
        layout.overset || layout.footnote_count != 0) {
        skipped += candidates;
        return {};
    }
    std::size_t pos = layout.frames.size();
    for (std::size_t f = layout.frames.size(); f-- > 0;)
        if (!layout.frames[f].lines.empty()) {
            pos = f;
            break;
        }
    if (pos == layout.frames.size() || !candidate[pos]) return {};

    std::vector<std::uint64_t> cells;
    for (std::uint64_t c = 0; c < layout.cells.size(); ++c)
        if (layout.cells[c].frame == static_cast<std::int32_t>(pos)) cells.push_back(c);
    if (cells.size() < 2) return {};
    double top = std::numeric_limits<double>::infinity();
    double tallest = 0;
    for (const std::uint64_t c : cells) {
        top = std::min(top, layout.cells[c].y);
        tallest = std::max(tallest, layout.cells[c].height);
    }
    if (!(tallest > 0)) return {};

    std::vector<LayoutCell> frame_cells;
    for (const std::uint64_t c : cells) frame_cells.push_back(layout.cells[c]);
    std::vector<svgscene::AreaAttrs> attrs;
    std::uint64_t wrapped = 0;
    build_cell_area_attrs(document, frame_cells, layout.paragraphs, false,
                          paragraph_overrides(layout.paragraphs), layout.hyphen_exceptions,
                          base_font(layout), attrs, wrapped, nullptr, nullptr,
                          layout.vertical_chain, layout.left_to_right, nullptr, nullptr);
    std::uint64_t probes = 0;
    const double hi = balance_height(
        tallest,
        [&](double height) { return fits_in_height(layout, cells, top + height, attrs, measure); },
        probes);
    if (!(hi < tallest - kBalanceResolution)) return {};
    std::vector<double> limits(layout.frames.size(), std::numeric_limits<double>::infinity());
    limits[pos] = top + hi;
    balanced = 1;
    return limits;
}

}  // namespace idml::proxy
