#pragma once
// Where each spread is shown on the projection canvas and which rectangle the whole projection
// covers: the pasteboard layout, the Organize Pages grid and the single-spread master edit. Also
// the spread geometry the grid and the document overview use. Pure functions over the model.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "projection/spreads/project_options.h"

namespace idml::proxy {

struct SpreadPlacement {
    std::string self;
    Rect bounds;
    double dx = 0;
    double dy = 0;
    std::int32_t first_page = 0;
    std::int32_t page_count = 0;
};

using SpreadOffsets = std::vector<std::pair<double, double>>;

// The union of the spread's pages in the coordinates it is placed in.
[[nodiscard]] Rect spread_pages_bounds(const PageItemModel& spread);
// The pages grown by the pasteboard margins.
[[nodiscard]] Rect spread_pasteboard_bounds(DocModel& model, const PageItemModel& spread);
[[nodiscard]] std::vector<SpreadPlacement> spread_placements(DocModel& model,
                                                             const ProjectOptions& options);
[[nodiscard]] SpreadOffsets spread_offsets(const std::vector<SpreadPlacement>& placements);
[[nodiscard]] Rect projection_bounds(DocModel& model, const ProjectOptions& options);

// The union of the spread's pages in spread coordinates, grown by 36 when not empty (the grid
// cell), and that cell mapped through the spread's ItemTransform.
[[nodiscard]] Rect spread_page_union(const PageItemModel& spread);
[[nodiscard]] Rect spread_bounds_in_parent(const PageItemModel& spread);
struct SpreadSize {
    double width = 0;
    double height = 0;
};
[[nodiscard]] SpreadSize largest_spread_size(DocModel& model);
// How many tiles of `tile` fit `length`: 1 to 4096.
[[nodiscard]] std::int32_t tiles_across(double length, double tile);

}  // namespace idml::proxy
