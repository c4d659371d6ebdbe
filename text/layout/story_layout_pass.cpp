// One layout pass of a story: flattening, runs resolution, the frame chain's cells and their
// attributes, the block flow and the frame records, each phase under its own trace label.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "idml/model/doc_model.h"
#include "idml/model/story_frames.h"
#include "svgscene/core/perf_scope.h"
#include "text/layout/block_flow.h"
#include "text/layout/cell_area_attrs.h"
#include "text/layout/column_span_flow.h"
#include "text/layout/cell_recording.h"
#include "text/layout/story_layout_driver.h"
#include "text/layout/story_pass_cells.h"
#include "text/layout/story_runs.h"
#include "text/story/flat_blocks.h"
#include "text/story/hyphen_exceptions.h"
#include "text/story/list_markers.h"

namespace idml::proxy {

namespace {

void copy_ledger(const StoryLedger& ledger, StoryLayout& layout) {
    layout.ledger_skipped_with_text = ledger.skipped_with_text;
    layout.ledger_skipped_with_text_names = ledger.skipped_with_text_names;
    layout.ledger_skipped_without_text = ledger.skipped_without_text;
    layout.ledger_skipped_without_text_names = ledger.skipped_without_text_names;
    layout.ledger_xml_elements = ledger.xml_elements;
    layout.ledger_tables = ledger.tables;
    layout.footnote_count = ledger.footnotes;
    layout.anchored_count = ledger.anchored_items;
}

void note_paragraph_flags(StoryLayout& layout) {
    for (const ResolvedParaAttrs& paragraph : layout.paragraphs) {
        if (!paragraph.style_lists.line.empty()) layout.has_line_styles = true;
        for (const GrepStyle& grep : paragraph.style_lists.grep) {
            const auto& seen = layout.grep_expressions;
            if (std::find(seen.begin(), seen.end(), grep.expression) == seen.end())
                layout.grep_expressions.push_back(grep.expression);
        }
    }
}

// The start of every paragraph as its runs give it; a paragraph without runs starts where the
// previous one ended.
std::vector<std::uint64_t> paragraph_starts_of_runs(const StoryLayout& layout) {
    std::vector<std::uint64_t> starts(layout.paragraphs.size(), 0);
    std::vector<bool> seen(layout.paragraphs.size(), false);
    for (std::size_t r = 0; r < layout.runs.size(); ++r) {
        const std::uint64_t p = layout.runs[r].paragraph;
        if (p < starts.size() && !seen[p]) {
            seen[p] = true;
            starts[p] = layout.run_starts[r];
        }
    }
    for (std::size_t p = 1; p < starts.size(); ++p)
        if (!seen[p]) starts[p] = std::max(starts[p], starts[p - 1]);
    return starts;
}

}  // namespace

StoryLayout layout_story_once(DocModel& document, const StoryModel& story,
                              const svgscene::AreaMeasureFn& measure, bool use_style_memo,
                              const std::vector<StyleSpan>* style_spans,
                              const std::vector<double>* footnote_reserves,
                              const std::vector<double>* frame_limits) {
    const svgscene::ScopedPerf trace("idml: story layout");
    StoryLayout layout;
    const svgscene::Node* story_node = story.node();
    if (!story_node || !measure) return layout;

    layout.story_self = story.attr("Self");
    layout.story_part = static_cast<std::uint32_t>(story.part);

    StoryLedger ledger;
    std::vector<text_detail::FlatBlock> flat;
    {
        const svgscene::ScopedPerf phase("idml: story flatten");
        flat = text_detail::flatten_blocks(*story_node, ledger);
    }
    copy_ledger(ledger, layout);

    std::size_t paragraph_total = 0;
    for (const text_detail::FlatBlock& block : flat) {
        paragraph_total += block.paragraphs.size();
    }
    layout.paragraphs.reserve(paragraph_total);

    std::vector<text_detail::BlockPlan> plans;
    plans.reserve(flat.size());
    std::uint64_t text_blocks = 0;
    for (const text_detail::FlatBlock& block : flat) {
        text_detail::BlockPlan plan;
        if (block.is_table) {
            plan.is_table = true;
            plan.table = block.table;
            plan.table_holder = block.holder;
            plan.first_run = plan.end_run = layout.runs.size();
            plan.first_paragraph = plan.end_paragraph = layout.paragraphs.size();
            plans.push_back(plan);
            continue;
        }
        plan.first_run = layout.runs.size();
        plan.first_paragraph = layout.paragraphs.size();
        if (flat.size() == 1) {
            // Range contexts of kept paragraphs come from a previous layout; with none to
            // compare with, every paragraph is resolved afresh.
            const svgscene::ScopedPerf phase("idml: story range contexts");
        }
        resolve_story_runs(document, story.part, block.paragraphs, layout.paragraphs.size(),
                           layout.paragraphs, layout.runs, &layout, use_style_memo, style_spans);
        plan.end_run = layout.runs.size();
        plan.end_paragraph = layout.paragraphs.size();
        ++text_blocks;
        plans.push_back(plan);
    }
    if (plans.empty()) {
        // A story with no paragraph at all is one empty text block.
        plans.emplace_back();
        text_blocks = 1;
    }
    layout.text_block_count = text_blocks;

    layout.run_starts.reserve(layout.runs.size() + 1);
    layout.run_starts.push_back(0);
    for (const StoryRun& run : layout.runs) {
        layout.text += run.text;
        layout.run_starts.push_back(layout.text.size());
    }
    {
        // The offset-indexed lists (variables, links, notes, changes, conditions) are gathered
        // here once the census is built; until then they stay empty.
        const svgscene::ScopedPerf phase("idml: story census");
    }
    note_paragraph_flags(layout);
    build_list_markers(document, layout.paragraphs, layout.runs, measure);

    const StoryFrames chain = StoryFrames::of_story(story);
    layout.cells = cells_of_chain(chain);
    layout.vertical_chain = chain.vertical;
    layout.left_to_right = chain.left_to_right;
    if (layout.vertical_chain)
        for (StoryRun& run : layout.runs) run.attrs.vertical_glyphs = true;
    layout.cells_irregular = chain.thread_broken;
    layout.cell_note = chain.thread_message;
    if (frame_limits) apply_frame_limits(*frame_limits, layout.cells);

    layout.paragraph_starts.push_back(0);
    for (std::size_t i = 0; i < layout.text.size(); ++i)
        if (layout.text[i] == '\n') layout.paragraph_starts.push_back(i + 1);
    layout.run_paragraph_starts = paragraph_starts_of_runs(layout);
    if (layout.cells.empty()) return layout;

    // Paragraphs that span or split columns are flowed in bands of their own; that flow takes
    // neither tables, footnotes, anchored objects nor a vertical chain.
    bool any_table = false;
    for (const text_detail::BlockPlan& plan : plans) any_table = any_table || plan.is_table;
    const bool spans_columns =
        std::any_of(layout.paragraphs.begin(), layout.paragraphs.end(),
                    [](const ResolvedParaAttrs& p) { return p.span_column_type != 0; });
    if (spans_columns && (any_table || layout.footnote_count != 0 || layout.anchored_count != 0 ||
                          layout.vertical_chain))
        layout.span_unsupported = 1;

    // The document's hyphenation exceptions are read once per pass and shared by every area.
    layout.hyphen_exceptions = read_hyphen_exceptions(document);
    std::shared_ptr<const std::vector<svgscene::AreaParaOverride>> overrides =
        paragraph_overrides(layout.paragraphs);
    bool span_groups = false;
    if (spans_columns && layout.span_unsupported == 0) {
        const svgscene::ScopedPerf phase("idml: story column spans");
        const std::vector<ColumnSpanGroup> groups = column_span_groups(
            layout.paragraphs, layout.runs, 0, layout.runs.size(), 0, layout.paragraphs.size());
        span_groups = !groups.empty();
        // A group's first paragraph starts only in a cell that begins a band.
        auto marked = std::make_shared<std::vector<svgscene::AreaParaOverride>>(*overrides);
        for (std::size_t g = 1; g < groups.size(); ++g)
            if (groups[g].first_paragraph < marked->size())
                (*marked)[groups[g].first_paragraph].second_break_before = 1;
        overrides = marked;
        SpanFlowInputs inputs;
        inputs.document = &document;
        inputs.chain_cells = &layout.cells;
        inputs.right_to_left = chain.reversed_columns;
        inputs.paragraphs = &layout.paragraphs;
        inputs.runs = &layout.runs;
        inputs.overrides = overrides;
        inputs.hyphen_exceptions = layout.hyphen_exceptions;
        inputs.base_font = base_font(layout);
        inputs.measure = &measure;
        ColumnSpanFlow flow = flow_column_spans(inputs, groups);
        if (flow.ok) {
            layout.cells = std::move(flow.cells);
            layout.cell_flags = std::move(flow.cell_flags);
            layout.area_records = std::move(flow.bands);
            layout.span_flow_bands = flow.span_bands;
            layout.span_flow_splits = flow.split_bands;
            layout.span_flow_groups = flow.balanced_bands;
            layout.span_narrow_columns = flow.narrow_columns;
            layout.cells_rebuilt = true;
        }
    }

    layout.cell_trims.assign(layout.cells.size(), 0.0);
    if (footnote_reserves) apply_footnote_reserves(*footnote_reserves, layout);
    if (layout.cell_flags.size() != layout.cells.size())
        layout.cell_flags.assign(layout.cells.size(), 1);

    std::vector<svgscene::AreaAttrs> cell_attrs;
    {
        const svgscene::ScopedPerf phase("idml: story cell attrs");
        build_cell_area_attrs(document, layout.cells, layout.paragraphs, false, overrides,
                              layout.hyphen_exceptions,
                              base_font(layout), cell_attrs, layout.cell_attrs_key,
                              &layout.cell_flags, nullptr, layout.vertical_chain,
                              layout.left_to_right, &story, nullptr);
        // A pass without spans, reserves or limits gives the attributes the next pass of the
        // story may take over.
        if (!style_spans && !footnote_reserves && !frame_limits && !span_groups &&
            !layout.cells_rebuilt && layout.complete) {
            auto memo = std::make_shared<StoryLayout::CellAttrsMemo>();
            memo->attrs = cell_attrs;
            layout.cell_attrs_memo = std::move(memo);
        }
    }
    layout.anchor_entries.assign(layout.cells.size(), 0);

    std::vector<std::string> frame_selfs;
    frame_selfs.reserve(chain.frames.size());
    for (const TextFrameModel& frame : chain.frames) frame_selfs.push_back(frame.attr("Self"));
    std::vector<CellLines> cell_lines(layout.cells.size());
    const std::map<std::uint64_t, std::pair<double, double>> inline_objects;
    {
        const svgscene::ScopedPerf phase("idml: story block flow");
        BlockFlowContext context;
        context.document = &document;
        context.story_part = story.part;
        context.measure = &measure;
        context.layout = &layout;
        context.cell_attrs = &cell_attrs;
        context.frame_selfs = &frame_selfs;
        context.cell_lines = &cell_lines;
        context.plan_count = plans.size();
        context.inline_objects = &inline_objects;
        BlockFlow flow(context);
        layout.flow_records.reserve(plans.size());
        for (const text_detail::BlockPlan& plan : plans) {
            StoryLayout::FlowRecord record;
            record.is_table = plan.is_table;
            record.first_range = plan.first_run;
            record.end_range = plan.end_run;
            record.first_paragraph = plan.first_paragraph;
            record.end_paragraph = plan.end_paragraph;
            record.block_node = plan.is_table ? plan.table : 0;
            record.start_cell = flow.position.cell;
            record.start_y = flow.position.y;
            if (plan.is_table) {
                // Tables are placed once the table model is built; until then a table block
                // takes no room and its text after it flows on.
                record.bottom_cell = record.start_cell;
                record.bottom = record.start_y;
                layout.flow_records.push_back(std::move(record));
                continue;
            }
            const StoryCounters before = counters(layout);
            const double residual_before = layout.justification_residual;
            layout.justification_residual = 0;
            const bool overset_before = layout.overset;
            layout.overset = false;
            const LastLineMark mark_before = flow.last_line;
            flow.last_line = LastLineMark{};
            flow.flow_block(plan, record);
            ++layout.blocks_composed;
            record.counters = counters(layout).minus(before);
            record.counters.justification_residual = layout.justification_residual;
            layout.justification_residual =
                std::max(layout.justification_residual, residual_before);
            record.overset = layout.overset;
            layout.overset = layout.overset || overset_before;
            for (const CellContribution& c : record.contributions)
                if (c.line_count > 0) {
                    const auto& lines = cell_lines[c.cell].lines;
                    for (std::uint64_t i = c.first_line; i < c.first_line + c.line_count; ++i)
                        if (!lines[i].replacements.empty() || lines[i].replaced)
                            record.plain_lines = false;
                }
            if (flow.last_line.set) {
                record.bottom_cell = flow.last_line.cell;
                record.bottom = flow.last_line.bottom;
            } else {
                record.bottom_cell = record.start_cell;
                record.bottom = record.start_y;
                flow.last_line = mark_before;
            }
            layout.flow_records.push_back(std::move(record));
        }
    }

    // The last cell holding text keeps every byte after it.
    std::size_t last_text = cell_lines.size();
    std::uint64_t largest_end = 0;
    for (std::size_t c = 0; c < cell_lines.size(); ++c)
        if (cell_lines[c].has_text) {
            last_text = c;
            largest_end = std::max(largest_end, cell_lines[c].end);
        }
    if (last_text < cell_lines.size() && largest_end < layout.text.size())
        cell_lines[last_text].end = layout.text.size();

    layout.cell_spans.reserve(cell_lines.size());
    for (const CellLines& lines : cell_lines)
        layout.cell_spans.push_back({lines.has_text, lines.start, lines.end});
    layout.cell_first_line.assign(layout.cells.size(), 0);
    {
        const svgscene::ScopedPerf phase("idml: story frames");
        FrameRecordInputs inputs;
        inputs.document = &document;
        inputs.frames = &chain.frames;
        inputs.cell_attrs = &cell_attrs;
        inputs.cell_lines = &cell_lines;
        inputs.right_to_left = chain.reversed_columns;
        layout.frames.reserve(chain.frames.size());
        for (std::uint64_t f = 0; f < chain.frames.size(); ++f)
            layout.frames.push_back(build_frame_layout(layout, inputs, f, true));
    }
    layout.collect_decorations();
    layout.composed = true;
    return layout;
}

}  // namespace idml::proxy
