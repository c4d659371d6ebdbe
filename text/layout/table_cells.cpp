#include "text/layout/table_cells.h"

#include <algorithm>
#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/model/paragraphs.h"
#include "text/layout/single_area_text.h"
#include "text/layout/story_runs.h"
#include "text/story/flat_blocks.h"
#include "text/story/frame_option_codes.h"
#include "text/story/resolved_text_attrs.h"
#include "svgscene/core/number_text.h"

namespace idml::proxy {

namespace {

// Tall enough for any cell's text.
constexpr double kMeasureHeight = 1e6;

std::string first_baseline_name(std::int32_t model) {
    static const char* const names[] = {"", "ascent", "cap", "leading", "xheight", "embox", "fixed"};
    return names[std::clamp(model, 0, 6)];
}

}  // namespace

namespace text_detail {

void layout_cell_text(DocModel& document, std::int32_t part, const PageItemModel& cell,
                      const Rect& rect, const svgscene::AreaMeasureFn& measure,
                      const std::string& valign, TableCellLayout& out) {
    const svgscene::Node* node = cell.node();
    if (!node) return;
    const std::int32_t baseline_model = first_baseline_code(cell.attr("FirstBaselineOffset"));
    out.first_baseline = first_baseline_name(baseline_model);
    double minimum = 0;
    const std::string min_text = cell.attr("MinimumFirstBaselineOffset");
    double v = 0;
    if (svgscene::read_whole_number(min_text, v) && std::isfinite(v)) minimum = v;
    out.min_first_baseline = minimum;
    out.valign = valign;

    StoryLedger ledger;
    std::vector<FlatParagraph> paragraphs;
    for (const FlatBlock& block : flatten_blocks(*node, ledger))
        if (!block.is_table)
            paragraphs.insert(paragraphs.end(), block.paragraphs.begin(), block.paragraphs.end());
    std::vector<ResolvedParaAttrs> records;
    resolve_story_runs(document, part, paragraphs, 0, records, out.runs, nullptr, false, nullptr);
    out.run_starts.assign(1, 0);
    out.text.clear();
    for (const StoryRun& run : out.runs) {
        out.text += run.text;
        out.run_starts.push_back(out.text.size());
    }
    if (out.runs.empty()) return;
    out.attrs = out.runs.front().attrs;

    SingleAreaSetup setup;
    setup.valign = valign;
    setup.first_baseline = baseline_model;
    setup.first_baseline_min = minimum;
    out.overset = compose_single_area(out.runs, records, rect, measure, setup, out.lines);
}

}  // namespace text_detail

double cell_content_height(DocModel& document, std::int32_t part, const TableModelCell& cell,
                           const svgscene::AreaMeasureFn& measure) {
    if (cell.graphic) return cell.top_inset + cell.bottom_inset;
    TableCellLayout probe;
    const double width = std::max(cell.width - cell.left_inset - cell.right_inset, 1.0);
    text_detail::layout_cell_text(document, part, PageItemModel(&document, cell.cell.part,
                                                                cell.cell.node),
                                  Rect{0, 0, width, kMeasureHeight}, measure, "top", probe);
    if (probe.lines.empty()) return 0;
    double bottom = 0;
    for (const LayoutLine& line : probe.lines) bottom = std::max(bottom, line.bottom());
    return bottom + cell.top_inset + cell.bottom_inset;
}

void compose_table_cells(const TableCellContext& context, const TableModel& model,
                         const TablePlacement& placement, const std::vector<PlacementCell>& cells,
                         TableLayout& table) {
    table.column_widths = model.column_widths;
    table.row_heights = model.row_heights;
    table.stroke_order = model.stroke_order;
    table.right_to_left = model.right_to_left;
    table.row_starts = model.row_starts;
    const char* breaks[] = {"RepeatNone", "OncePerTextFrame", "OncePerPage"};
    table.header_display = breaks[std::clamp(model.header_break, 0, 2)];
    table.footer_display = breaks[std::clamp(model.footer_break, 0, 2)];
    for (const TablePlacementChunk& chunk : placement.chunks) {
        if (chunk.area >= cells.size()) continue;
        const PlacementCell& where = cells[chunk.area];
        const ChunkGeometry geometry = model.chunk_geometry(chunk.rows);
        TableChunk out;
        out.frame = where.frame_index;
        out.cell = where.cell_index;
        out.x = where.x + model.edge_inset;
        out.y = chunk.y;
        out.width = geometry.width;
        out.height = geometry.height;
        out.overflows = chunk.overflows;
        out.cells_begin = table.cells.size();
        for (const TableModelCell& cell : geometry.cells) {
            TableCellLayout placed;
            placed.self = cell.self;
            placed.row = cell.row;
            placed.column = cell.column;
            placed.row_span = cell.row_span;
            placed.column_span = cell.column_span;
            placed.x = out.x + cell.x;
            placed.y = out.y + cell.y;
            placed.width = cell.width;
            placed.height = cell.height;
            placed.content_x = placed.x + cell.left_inset;
            placed.content_y = placed.y + cell.top_inset;
            placed.content_width = std::max(cell.width - cell.left_inset - cell.right_inset, 0.0);
            placed.content_height =
                std::max(cell.height - cell.top_inset - cell.bottom_inset, 0.0);
            placed.fill_color = cell.fill_color;
            placed.fill_tint = cell.fill_tint;
            placed.rotation = cell.rotation;
            placed.graphic_cell = cell.graphic;
            placed.nested_table_count = cell.nested_tables;
            placed.area_frame = where.frame_index;
            const auto at = std::find(chunk.rows.begin(), chunk.rows.end(), cell.row);
            const auto index = static_cast<std::size_t>(at - chunk.rows.begin());
            placed.repeated = index < chunk.row_flags.size() &&
                              (chunk.row_flags[index] & (kRowRepeatedHeader | kRowRepeatedFooter));
            if (!cell.graphic && context.document && context.measure)
                text_detail::layout_cell_text(
                    *context.document, context.part,
                    PageItemModel(context.document, cell.cell.part, cell.cell.node),
                    Rect{placed.content_x, placed.content_y, placed.content_width,
                         placed.content_height},
                    *context.measure, vertical_align_word(cell.valign), placed);
            table.cells.push_back(std::move(placed));
        }
        out.cells_end = table.cells.size();
        out.strokes_begin = out.strokes_end = table.strokes.size();
        table.chunks.push_back(out);
    }
    if (!table.chunks.empty()) table.frame = table.chunks.front().frame;
}

}  // namespace idml::proxy
