#include "text/layout/block_flow.h"

#include <algorithm>
#include <memory>

#include "svgscene/core/perf_scope.h"
#include "text/composer/run_list_composer.h"
#include "text/layout/cell_recording.h"
#include "text/layout/layout_sink.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

namespace {

constexpr double kFlowTolerance = 1e-9;

}  // namespace

BlockFlow::BlockFlow(const BlockFlowContext& context)
    : context_(context), finisher_(*context.layout, context.measure) {
    const StoryLayout& layout = *context_.layout;
    if (!layout.cells.empty()) position.y = layout.cells.front().y;
}

bool BlockFlow::skip_full_cells() {
    const std::vector<LayoutCell>& cells = context_.layout->cells;
    while (position.cell < cells.size() &&
           position.y >= cells[position.cell].y + cells[position.cell].height - kFlowTolerance) {
        ++position.cell;
        if (position.cell < cells.size()) position.y = cells[position.cell].y;
    }
    return position.cell < cells.size();
}

svgscene::AreaRun BlockFlow::make_area_run(std::uint64_t run) const {
    const StoryRun& source = context_.layout->runs[run];
    svgscene::AreaRun out;
    out.text = source.text;
    out.font = source.attrs.area_font();
    if (context_.inline_objects) {
        const auto it = context_.inline_objects->find(run);
        if (it != context_.inline_objects->end()) {
            out.inline_object = true;
            out.inline_width = it->second.first;
            out.inline_height = it->second.second;
        }
    }
    return out;
}

bool BlockFlow::notify_cell_done(std::uint64_t area) const {
    const LayoutSink* sink = current_layout_sink();
    if (!sink || !sink->frame_done) return true;
    const std::vector<LayoutCell>& cells = context_.layout->cells;
    const std::uint64_t c = position.cell + area;
    if (c >= cells.size()) return true;
    const bool frame_ends = c + 1 == cells.size() || cells[c + 1].frame != cells[c].frame;
    if (!frame_ends) return true;
    const auto frame = static_cast<std::size_t>(cells[c].frame);
    if (context_.frame_selfs && frame < context_.frame_selfs->size())
        sink->frame_done((*context_.frame_selfs)[frame]);
    return true;
}

svgscene::AreaRunsReflow BlockFlow::compose_block_cells(
    const std::vector<svgscene::AreaRun>& runs, const std::vector<svgscene::AreaFrame>& frames,
    const std::vector<svgscene::AreaAttrs>& attrs) {
    const svgscene::ScopedPerf trace("idml: compose story cells");
    const svgscene::AreaRunsProgress progress = [this](std::size_t area) {
        (void)notify_cell_done(area);
    };
    return svgscene::reflow_area_runs(runs, frames, attrs, *context_.measure, nullptr, progress);
}

void BlockFlow::flow_block(const text_detail::BlockPlan& plan, StoryLayout::FlowRecord& record) {
    StoryLayout& layout = *context_.layout;
    if (plan.first_run == plan.end_run) return;
    if (position.story_overset || !skip_full_cells()) {
        position.story_overset = true;
        layout.overset = true;
        return;
    }

    // The run list. A whole-story block is kept by the layout so the next layout of the story
    // can rebuild around an edit.
    const bool whole_story = context_.plan_count == 1 && plan.first_run == 0 &&
                             plan.end_run == layout.runs.size() &&
                             (!context_.inline_objects || context_.inline_objects->empty());
    auto runs = std::make_shared<std::vector<svgscene::AreaRun>>();
    runs->reserve(plan.end_run - plan.first_run);
    for (std::uint64_t r = plan.first_run; r < plan.end_run; ++r) runs->push_back(make_area_run(r));
    if (whole_story) layout.shared_runs = runs;

    // The cell frames from the current cell to the chain's end; degenerate ones get 1.
    const std::vector<LayoutCell>& cells = layout.cells;
    std::vector<svgscene::AreaFrame> frames;
    frames.reserve(cells.size() - position.cell);
    for (std::uint64_t c = position.cell; c < cells.size(); ++c) {
        const LayoutCell& cell = cells[c];
        const double top = c == position.cell ? position.y : cell.y;
        const double height = cell.y + cell.height - top;
        frames.push_back({cell.x, top, cell.width > 0 ? cell.width : 1, height > 0 ? height : 1});
    }

    // Cell attributes: the block's alignment and its first paragraph as the override base.
    const std::string code =
        layout.paragraphs.empty()
            ? std::string("l")
            : justification_code(layout.paragraphs[plan.first_paragraph].justification);
    const std::vector<svgscene::AreaAttrs>& all = *context_.cell_attrs;
    std::vector<svgscene::AreaAttrs> attrs(all.begin() + static_cast<std::ptrdiff_t>(position.cell),
                                           all.end());
    for (svgscene::AreaAttrs& a : attrs) {
        a.align = code;
        a.para_override_base = plan.first_paragraph;
    }

    const svgscene::AreaRunsReflow reflow = compose_block_cells(*runs, frames, attrs);
    const bool block_overset = reflow.overset;
    if (block_overset) {
        layout.overset = true;
        position.story_overset = true;
    }

    // Record each area as its cell; the last keeps all text left over.
    const std::uint64_t base = layout.run_starts[plan.first_run];
    const std::uint64_t text_size = reflow.text.size();
    std::vector<CellLines>& cell_lines = *context_.cell_lines;
    const std::size_t count = reflow.areas.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t c = position.cell + i;
        if (c >= cell_lines.size()) break;
        const svgscene::AreaRunsReflow::AreaResult& area = reflow.areas[i];
        RecordedArea recorded;
        recorded.base = base;
        recorded.cell = c;
        recorded.area = &area;
        recorded.available = area.start <= text_size ? text_size - area.start : 0;
        recorded.is_last = i + 1 == count;
        record_cell(layout, finisher_, recorded, cell_lines[c], record.contributions, last_line);
    }

    // Advance to the lowest line this block recorded.
    if (last_line.set && last_line.cell >= position.cell) {
        if (last_line.cell == position.cell) {
            position.y = std::max(position.y, last_line.bottom);
        } else {
            position.cell = last_line.cell;
            position.y = last_line.bottom;
        }
    }
    position.block_end = layout.run_starts[plan.end_run];
    record.overset = block_overset;
    record.composed = true;
}

}  // namespace idml::proxy
