// The table branch of the block flow: a table block read, grown, placed into the story's cells
// from the flow position and recorded, refused or overset.
#include <algorithm>

#include "text/layout/block_flow.h"
#include "text/layout/cell_pages.h"
#include "text/layout/table_cells.h"

namespace idml::proxy {

namespace {

constexpr double kTableTolerance = 1e-9;

}  // namespace

void BlockFlow::place_table_block(const text_detail::BlockPlan& plan,
                                  StoryLayout::FlowRecord& record) {
    StoryLayout& layout = *context_.layout;
    DocModel& document = *context_.document;
    const std::uint64_t c0 = position.cell;
    const double y0 = position.y;
    TableLayout table;
    table.part = context_.story_part;
    table.node = plan.table;
    const PageItemModel element(&document, context_.story_part, plan.table);
    table.table_self = element.attr("Self");
    auto append = [&]() {
        record.table_identity = table.table_self;
        record.table_index = layout.tables.size();
        layout.tables.push_back(std::move(table));
    };

    TableModel model;
    const TableReadResult read = read_table_model(document, element, model);
    if (!read.ok) {
        table.reason = read.reason.empty() ? "the table has no usable geometry" : read.reason;
        ++layout.tables_refused;
        append();
        return;
    }
    if (position.story_overset || !skip_full_cells()) {
        position.story_overset = true;
        layout.overset = true;
        table.overset = table.overset_before = true;
        table.reason = "the story ran out of frames before this table: it is overset, not malformed";
        ++layout.tables_overset;
        append();
        return;
    }
    const CellContentHeight content_height = [&](const TableModelCell& cell) {
        return cell_content_height(document, context_.story_part, cell, *context_.measure);
    };
    grow_table_rows(model, content_height, table.rows_grown_explicit, table.rows_short_fixed,
                    table.rows_at_maximum);

    const LayoutCell& start = layout.cells[position.cell];
    double sb = position.y > start.y + kTableTolerance ? std::max(model.space_before, 0.0) : 0.0;
    if (!cell_pages_ && !layout.cells.empty() && table_needs_pages(model))
        cell_pages_ = cell_pages(document, layout.cells);
    const std::vector<PlacementCell> cells =
        placement_cells(layout.cells, cell_pages_ ? *cell_pages_ : CellPageInfo{});
    const std::vector<TablePlacementBand> bands = placement_bands(cells);
    TablePlacement placement = place_table(model, bands, position.cell, position.y + sb);
    if (placement.ok && !placement.chunks.empty() && sb > 0 &&
        placement.chunks.front().area != position.cell) {
        // A table moved to the next cell starts at its top.
        placement = place_table(model, bands, position.cell, position.y);
        sb = 0;
    }
    if (!placement.ok) {
        table.reason = placement.reason.empty() ? "the table could not be placed in this chain"
                                                : placement.reason;
        ++layout.tables_refused;
        append();
        return;
    }
    if (placement.chunks.empty()) {
        table.overset = true;
        layout.overset = true;
        position.story_overset = true;
        append();
        return;
    }
    TableCellContext cell_context{&document, context_.story_part, context_.measure};
    compose_table_cells(cell_context, model, placement, cells, table);
    table.space_before_used = sb;
    table.space_after = model.space_after;
    bool cell_overset = false;
    for (const TableCellLayout& cell : table.cells) cell_overset = cell_overset || cell.overset;
    table.overset = placement.rows_overset || placement.did_not_fit || cell_overset;
    if (table.overset) layout.overset = true;
    if (placement.did_not_fit) position.story_overset = true;

    layout.table_chunks += table.chunks.size();
    for (const TablePlacementChunk& chunk : placement.chunks)
        layout.table_chunk_row_flags += static_cast<std::uint64_t>(
            std::count_if(chunk.row_flags.begin(), chunk.row_flags.end(),
                          [](std::uint8_t f) { return f != 0; }));
    layout.table_placement_sum += placement.figure;

    position.cell = placement.end_cell;
    position.y = placement.end_y + std::max(model.space_after, 0.0);
    record.table_height = position.y - y0;
    record.table_grew = position.cell == c0 && y0 + kTableTolerance < position.y;
    if (record.table_grew && position.block_end)
        layout.table_advances.emplace_back(*position.block_end, position.y - y0);
    record.placed_table = true;
    append();
}

}  // namespace idml::proxy
