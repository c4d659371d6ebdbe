#include "text/story/story_flow_planner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/number_conversion.h"
#include "idml/model/doc_model.h"
#include "idml/model/story_frames.h"
#include "text/composer/run_list_composer.h"
#include "text/layout/story_runs.h"
#include "text/layout/cell_pages.h"
#include "text/layout/story_pass_cells.h"
#include "text/story/flat_blocks.h"
#include "text/story/list_markers.h"
#include "text/story/resolved_text_attrs.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

namespace {

constexpr std::int32_t kAppendedPageKeyBase = 1000000;
constexpr double kEstimateCellHeight = 1e9;

std::string block_align(const std::vector<ResolvedParaAttrs>& paragraphs, std::uint64_t first) {
    if (first >= paragraphs.size()) return "l";
    return justification_code(paragraphs[first].justification);
}

StoryFlowPlan refusal(const std::string& message) {
    StoryFlowPlan plan;
    plan.message = message;
    return plan;
}

StoryFlowPlan success(std::int32_t added, bool capped = false) {
    StoryFlowPlan plan;
    plan.ok = true;
    plan.added_cells = added;
    plan.capped = capped;
    return plan;
}

svgscene::AreaFrame positive_frame(const Rect& column) {
    return {column.x, column.y, column.width > 0 ? column.width : 1,
            column.height > 0 ? column.height : 1};
}

}  // namespace

svgscene::AreaAttrs CellAttrsTemplate::make(bool first_column) const {
    svgscene::AreaAttrs attrs;
    attrs.font = base_font;
    attrs.inset_top = attrs.inset_right = attrs.inset_bottom = attrs.inset_left = 0;
    const double size = base_font.size > 0 ? base_font.size : 12;
    attrs.leading = std::round(size * 1.2 * 100) / 100;
    attrs.auto_leading = true;
    attrs.align = paragraphs && !paragraphs->empty()
                      ? justification_code(paragraphs->front().justification)
                      : std::string("l");
    attrs.has_tab_interval = true;
    attrs.tab_interval = 36.0;
    attrs.valign = "top";
    attrs.shared_para_overrides = para_overrides;
    attrs.hyphen_exceptions = hyphen_exceptions;
    attrs.first_column = first_column;
    return attrs;
}

// Fills a probe; a friend of StoryFlowProbe.
struct StoryFlowBuilder {
    static StoryFlowSetup build(DocModel& model, const StoryModel& story,
                                const svgscene::AreaMeasureFn& measure, double cell_width,
                                double cell_height);
};

StoryFlowSetup StoryFlowBuilder::build(DocModel& model, const StoryModel& story,
                                       const svgscene::AreaMeasureFn& measure, double cell_width,
                                       double cell_height) {
    StoryFlowSetup setup;
    setup.final = true;
    const svgscene::Node* story_node = story.node();
    if (!story_node || !measure) {
        setup.plan = refusal("unbound story or no measurer");
        return setup;
    }
    if (!(cell_width > 1) || !(cell_height > 1)) {
        setup.plan = refusal("degenerate flow cell");
        return setup;
    }
    // Resolution of the whole story shares one memo (the caller's, when it installed one).
    const StyleMemoScope memo(model, story.part);
    auto exceptions = read_hyphen_exceptions(model);

    StoryLedger ledger;
    const std::vector<text_detail::FlatBlock> flat = text_detail::flatten_blocks(*story_node, ledger);
    StoryFlowProbe probe;
    auto paragraphs = std::make_shared<std::vector<ResolvedParaAttrs>>();
    std::vector<StoryRun> resolved;
    for (const text_detail::FlatBlock& block : flat) {
        FlowBlock fb;
        if (block.is_table) {
            fb.is_table = true;
            fb.table = block.table;
        } else {
            fb.run_begin = resolved.size();
            fb.paragraph_begin = paragraphs->size();
            resolve_story_runs(model, story.part, block.paragraphs, paragraphs->size(), *paragraphs,
                               resolved, nullptr, true, nullptr);
            fb.run_end = resolved.size();
        }
        probe.blocks_.push_back(fb);
    }
    if (ledger.footnotes != 0) {
        setup.plan = refusal("the story calls footnotes");
        return setup;
    }
    if (ledger.anchored_items != 0) {
        setup.plan = refusal("the story holds an anchored object");
        return setup;
    }
    build_list_markers(model, *paragraphs, resolved, measure);
    if (probe.blocks_.empty()) {
        setup.plan = success(0);
        return setup;
    }
    const StoryFrames chain = StoryFrames::of_story(story);
    if (chain.areas.empty()) {
        setup.plan = refusal("the story has no frame");
        return setup;
    }
    if (chain.thread_broken) {
        setup.plan = refusal(chain.thread_message);
        return setup;
    }

    probe.measure_ = measure;
    probe.cell_width_ = cell_width;
    probe.runs_.reserve(resolved.size());
    for (const StoryRun& run : resolved) {
        svgscene::AreaRun area_run;
        area_run.text = run.text;
        area_run.font = run.attrs.area_font();
        probe.runs_.push_back(std::move(area_run));
    }
    CellAttrsTemplate& tmpl = probe.template_;
    tmpl.base_font = probe.runs_.empty() ? svgscene::AreaFont{} : probe.runs_.front().font;
    tmpl.paragraphs = paragraphs;
    auto overrides = std::make_shared<std::vector<svgscene::AreaParaOverride>>();
    overrides->reserve(paragraphs->size());
    for (const ResolvedParaAttrs& paragraph : *paragraphs)
        overrides->push_back(paragraph.para_override());
    tmpl.para_overrides = std::move(overrides);
    tmpl.hyphen_exceptions = exceptions;
    for (const FlowBlock& block : probe.blocks_)
        probe.block_align_.push_back(block_align(*paragraphs, block.paragraph_begin));
    for (const StoryFrameArea& area : chain.areas) {
        probe.cells_.push_back(positive_frame(area.column));
        probe.cell_attrs_.push_back(tmpl.make(area.column_index == 0));
    }

    // Page identities only matter to tables that place rows by page.
    probe.tables_.assign(probe.blocks_.size(), TableModel{});
    probe.laid_out_.assign(probe.blocks_.size(), false);
    bool page_identities = false;
    for (std::size_t b = 0; b < probe.blocks_.size(); ++b) {
        if (!probe.blocks_[b].is_table) continue;
        TableModel table;
        if (!read_table_model(model, PageItemModel(&model, story.part, probe.blocks_[b].table),
                              table)
                 .ok)
            continue;
        page_identities = page_identities || table_needs_pages(table);
        probe.tables_[b] = std::move(table);
        probe.laid_out_[b] = true;
    }
    CellPageInfo pages;
    if (page_identities) pages = cell_pages(model, cells_of_chain(chain));
    for (std::size_t i = 0; i < chain.areas.size(); ++i) {
        const svgscene::AreaFrame& cell = probe.cells_[i];
        TablePlacementBand band;
        band.top = cell.y;
        band.bottom = cell.y + std::max(cell.height, 1.0);
        band.frame_index = chain.areas[i].frame_index;
        band.column_index = chain.areas[i].column_index;
        band.page_key = page_identities ? pages[i].first : ~chain.areas[i].frame_index;
        band.page_number = page_identities ? pages[i].second : -1;
        probe.bands_.push_back(band);
    }
    setup.final = false;
    setup.probe = std::move(probe);
    return setup;
}

bool StoryFlowProbe::overset_with(std::int32_t count, double h, double* used) const {
    count = std::max(count, 0);
    std::vector<svgscene::AreaFrame> cells = cells_;
    std::vector<svgscene::AreaAttrs> attrs = cell_attrs_;
    std::vector<TablePlacementBand> bands = bands_;
    for (std::int32_t k = 0; k < count; ++k) {
        const auto j = static_cast<std::int32_t>(cells.size());
        cells.push_back({0, 0, cell_width_, h});
        attrs.push_back(template_.make(true));
        TablePlacementBand band;
        band.top = 0;
        band.bottom = std::max(h, 1.0);
        band.frame_index = j;
        band.column_index = 0;
        band.page_key = static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t{j} + kAppendedPageKeyBase,
                                   std::numeric_limits<std::int32_t>::max()));
        band.page_number = -1;
        bands.push_back(band);
    }
    if (used) *used = 0;
    if (cells.empty()) return true;

    std::size_t c = 0;
    double y = cells[0].y;
    bool stop = false;
    bool overset = false;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const FlowBlock& block = blocks_[b];
        if (block.is_table && !laid_out_[b]) continue;
        if (!block.is_table && block.run_begin == block.run_end) continue;
        if (stop) {
            overset = true;
            continue;
        }
        while (c < cells.size() && y >= cells[c].y + cells[c].height - 1e-9) {
            ++c;
            if (c < cells.size()) y = cells[c].y;
        }
        if (c >= cells.size()) {
            overset = stop = true;
            continue;
        }
        if (block.is_table) {
            const TablePlacement flow = place_table(tables_[b], bands, c, y);
            if (!flow.ok) {
                overset = stop = true;
                continue;
            }
            if (flow.rows_overset) row_too_tall_ = true;
            if (flow.chunks.empty()) {
                overset = stop = true;
                continue;
            }
            if (flow.did_not_fit) overset = true;
            c = flow.end_cell;
            y = flow.end_y;
            continue;
        }
        std::vector<svgscene::AreaFrame> areas(cells.begin() + static_cast<std::ptrdiff_t>(c),
                                               cells.end());
        areas[0].height = cells[c].height + cells[c].y - y;
        areas[0].y = y;
        for (svgscene::AreaFrame& area : areas)
            if (!(area.height > 0)) area.height = 1;
        std::vector<svgscene::AreaAttrs> area_attrs(attrs.begin() + static_cast<std::ptrdiff_t>(c),
                                                    attrs.end());
        for (svgscene::AreaAttrs& a : area_attrs) {
            a.align = block_align_[b];
            a.para_override_base = block.paragraph_begin;
        }
        const std::vector<svgscene::AreaRun> block_runs(
            runs_.begin() + static_cast<std::ptrdiff_t>(block.run_begin),
            runs_.begin() + static_cast<std::ptrdiff_t>(block.run_end));
        const svgscene::AreaRunsReflow reflow =
            svgscene::reflow_area_runs(block_runs, areas, area_attrs, measure_, nullptr, {});
        if (reflow.overset) overset = stop = true;
        bool found = false;
        std::size_t last_cell = c;
        double last_bottom = 0;
        for (std::size_t k = 0; k < reflow.areas.size(); ++k) {
            const std::vector<svgscene::AreaTspan>& lines = reflow.areas[k].reflow.lines;
            const auto line = std::find_if(lines.rbegin(), lines.rend(),
                                           [](const svgscene::AreaTspan& l) { return !l.text.empty(); });
            if (line == lines.rend()) continue;
            const std::size_t cell = c + k;
            const double size =
                line->font_size > 0 ? line->font_size : area_attrs[k].font.size;
            found = true;
            last_cell = cell;
            last_bottom = line->y - 0.8 * std::max(size, 0.0) + line->line_height;
            if (used && cell < cells.size()) *used = line->y + line->line_height - cells[cell].y;
        }
        if (found) {
            y = last_cell == c ? std::max(y, last_bottom) : last_bottom;
            c = last_cell;
        }
    }
    return overset;
}

StoryFlowSetup prepare_story_flow(DocModel& model, const StoryModel& story,
                                  const svgscene::AreaMeasureFn& measure, double cell_width,
                                  double cell_height) {
    return StoryFlowBuilder::build(model, story, measure, cell_width, cell_height);
}

StoryFlowPlan plan_story_flow(DocModel& model, const StoryModel& story,
                              const svgscene::AreaMeasureFn& measure, double cell_width,
                              double cell_height, std::int32_t max_cells) {
    StoryFlowSetup setup = prepare_story_flow(model, story, measure, cell_width, cell_height);
    if (setup.final) return setup.plan;
    const std::int64_t max = std::max(max_cells, 0);
    const StoryFlowProbe& probe = *setup.probe;
    auto overset = [&](std::int64_t n) {
        return probe.overset_with(static_cast<std::int32_t>(n), cell_height, nullptr);
    };
    auto done = [&](std::int64_t added, bool capped) {
        StoryFlowPlan plan = success(static_cast<std::int32_t>(added), capped);
        plan.row_too_tall = probe.row_too_tall();
        return plan;
    };
    if (!overset(0)) return done(0, false);

    // One probe into a huge cell measures the height the rest of the story needs.
    double u = 0;
    (void)probe.overset_with(1, kEstimateCellHeight, &u);
    const std::int64_t w = qv::truncate_to_int64(std::ceil(u / cell_height));
    std::int64_t lo = w - 1 > 0 ? w - 1 : 0;
    if (lo > max) return done(max, true);
    if (lo > 0 && !overset(lo)) lo = 0;  // the estimate was too high
    std::int64_t hi = std::max<std::int64_t>(lo + 1, 1);
    if (overset(hi)) {
        std::int64_t step = 1;
        do {
            lo = hi;
            if (lo >= max) return done(max, true);
            step *= 2;
            hi = std::min(lo + step, max);
        } while (overset(hi));
    }
    // lo is known to leave the story overset, hi to suffice.
    while (hi - lo > 1) {
        const std::int64_t mid = lo + (hi - lo) / 2;
        if (overset(mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return done(hi, false);
}

}  // namespace idml::proxy
