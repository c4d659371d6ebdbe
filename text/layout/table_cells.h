#pragma once
// The cells of a placed table: each cell's box in the frame that shows it, its text composed
// like a one-area story, and how tall that text needs its cell to be.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/table_model.h"
#include "text/composer/area_types.h"
#include "text/layout/cell_pages.h"
#include "text/layout/table_layout.h"

namespace idml::proxy {

struct TableCellContext {
    DocModel* document = nullptr;
    std::int32_t part = -1;
    const svgscene::AreaMeasureFn* measure = nullptr;
};

// The height the cell's content needs: its text laid out in a very tall area of the cell's
// width less insets, down to its last line's lower edge, plus the top and bottom insets; 0 for
// a cell without text.
[[nodiscard]] double cell_content_height(DocModel& document, std::int32_t part,
                                         const TableModelCell& cell,
                                         const svgscene::AreaMeasureFn& measure);

// Fills the table's chunks and cells from the placement: one TableChunk per placed chunk, the
// cells of its rows placed in its cell's frame (repeated header and footer rows marked), each
// with its text composed into its box less insets.
void compose_table_cells(const TableCellContext& context, const TableModel& model,
                         const TablePlacement& placement, const std::vector<PlacementCell>& cells,
                         TableLayout& table);

namespace text_detail {

// Composes the text of the cell element into `rect` (a side not positive counts as 1).
void layout_cell_text(DocModel& document, std::int32_t part, const PageItemModel& cell,
                      const Rect& rect, const svgscene::AreaMeasureFn& measure,
                      const std::string& valign, TableCellLayout& out);

}  // namespace text_detail

}  // namespace idml::proxy
