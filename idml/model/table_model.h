#pragma once
// The grid of a story's table as the story layout reads it (rows, columns, cells and the table's
// flow settings) and placing its rows into the bands of a frame chain.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/page_item_model.h"
#include "idml/model/part_node_ref.h"

namespace idml {

class DocModel;

// One cell of the grid, placed in the table's own space (origin at its top left).
struct TableModelCell {
    PartNodeRef cell;
    std::string self;
    std::int32_t row = -1;
    std::int32_t column = 0;
    std::int32_t row_span = 1;
    std::int32_t column_span = 1;
    double x = 0, y = 0, width = 0, height = 0;
    double top_inset = 4, left_inset = 4, bottom_inset = 4, right_inset = 4;
    std::string fill_color;
    double fill_tint = 100;
    std::string valign;  // the cell's VerticalJustification
    double rotation = 0;  // degrees
    bool graphic = false;
    bool skipped = false;  // lies outside the grid or under another cell's span
    std::int32_t nested_tables = 0;
};

// The cell's own element with the tables nested in it.
struct TableCellModel : PageItemModel {
    using PageItemModel::PageItemModel;
    // The Table elements inside the cell's text, in document order.
    [[nodiscard]] std::vector<PageItemModel> cell_tables() const;
};

// Header and footer repetition.
enum : std::int32_t { kBreakNone = 0, kBreakOncePerFrame = 1, kBreakOncePerPage = 2 };

struct TableModel;

struct ChunkGeometry {
    std::vector<TableModelCell> cells;  // y relative to the chunk's top
    double width = 0;
    double height = 0;
};

struct TableModel {
    PageItemModel table;
    std::string self;
    std::vector<double> row_heights;
    std::vector<double> row_minimums;  // 0: none
    std::vector<double> row_maximums;  // 0: none
    std::vector<bool> row_auto_grow;   // a row beyond this list may grow
    std::vector<bool> row_explicit;    // the row states its own height
    std::vector<std::string> row_starts;
    std::vector<double> row_tops;  // refreshed from the heights
    std::vector<double> column_widths;
    std::vector<TableModelCell> cells;
    std::int32_t header_rows = 0;
    std::int32_t footer_rows = 0;
    std::int32_t header_break = kBreakNone;
    std::int32_t footer_break = kBreakNone;
    double space_before = 0;
    double space_after = 0;
    std::string stroke_order = "BestJoins";
    bool right_to_left = false;
    double borders[4] = {1, 1, 1, 1};  // top, left, bottom, right weights
    double edge_inset = 0.5;
    double width = 0;
    double height = 0;

    [[nodiscard]] bool may_grow(std::size_t row) const {
        return row >= row_auto_grow.size() || row_auto_grow[row];
    }
    // Recomputes the row tops, the cells' rectangles and the table's height after row heights
    // changed.
    void refresh_rows();
    // The cells whose top row is among `rows` (in chunk order), stacked as the chunk shows them.
    [[nodiscard]] ChunkGeometry chunk_geometry(const std::vector<std::int32_t>& rows) const;
};

struct TableReadResult {
    bool ok = false;
    std::string reason;
};

[[nodiscard]] TableReadResult read_table_model(DocModel& document, const PageItemModel& table,
                                               TableModel& out);

// One cell of a frame chain as the placement sees it.
struct TablePlacementBand {
    double top = 0;
    double bottom = 0;
    std::int32_t frame_index = 0;
    std::int32_t column_index = 0;
    std::int32_t page_key = 0;
    std::int32_t page_number = -1;
};

// Row flags of a chunk.
enum : std::uint8_t { kRowRepeatedHeader = 1, kRowRepeatedFooter = 2, kRowOverflows = 4 };

struct TablePlacementChunk {
    std::uint64_t area = 0;  // band index
    double y = 0;            // top of the chunk in the band's space
    std::vector<std::int32_t> rows;
    std::vector<std::uint8_t> row_flags;  // one per row
    bool has_header = false;
    bool has_footer = false;
    bool overflows = false;  // a row runs past the band's bottom
};

struct TablePlacement {
    bool ok = false;
    std::string reason;
    std::vector<TablePlacementChunk> chunks;
    std::uint64_t end_cell = 0;
    double end_y = 0;
    std::uint64_t figure = 0;  // rows placed, repeated ones included
    bool rows_overset = false;  // a row needs more than the tallest band
    bool did_not_fit = false;   // some rows found no band
};

// Stacks the rows into bands[start_cell...] from start_y: a row that does not fit the rest of a
// band moves to the next; headers and footers that repeat are shown again in every chunk (once
// per page for "OncePerPage").
[[nodiscard]] TablePlacement place_table(const TableModel& model,
                                         const std::vector<TablePlacementBand>& bands,
                                         std::uint64_t start_cell, double start_y);

}  // namespace idml
