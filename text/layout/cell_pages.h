#pragma once
// Which page holds each flow cell of a story's frame chain, for tables that place rows by page,
// and the cells and bands a table is placed into.

#include <cstdint>
#include <utility>
#include <vector>

#include "idml/model/table_model.h"
#include "text/layout/layout_cell.h"

namespace idml::proxy {

// The first page of the frame's spread whose bounds (spread coordinates, edges included) hold
// the centre of the frame's bounds; false when the frame has no area or no page holds it.
[[nodiscard]] bool page_at_frame_centre(DocModel& model, const PartNodeRef& frame,
                                        SpreadModel& spread, PageModel& page);

// (page key, page number) of each cell.
using CellPageInfo = std::vector<std::pair<std::int32_t, std::int32_t>>;

// One (page key, page number) per cell: keys count distinct pages from 1 in order of first use;
// the number is the page's Name read as a whole base-10 number that fits 32 bits, else -1. A
// cell whose frame has no bounds or lies on no page gets (~frame index, -1).
[[nodiscard]] CellPageInfo cell_pages(DocModel& model, const std::vector<LayoutCell>& cells);

// A cell of the chain as a table placement and the cell composition see it.
struct PlacementCell {
    double x = 0, y = 0, width = 0, height = 0;
    std::int32_t frame_index = 0;
    std::int32_t cell_index = 0;
    std::int32_t column_index = 0;
    std::int32_t page_key = 0;
    std::int32_t page_number = -1;
};

// `pages` may be shorter than `cells` (or empty): cells without an entry get (~frame, -1).
[[nodiscard]] std::vector<PlacementCell> placement_cells(const std::vector<LayoutCell>& cells,
                                                         const CellPageInfo& pages);
[[nodiscard]] std::vector<TablePlacementBand> placement_bands(
    const std::vector<PlacementCell>& cells);

}  // namespace idml::proxy
