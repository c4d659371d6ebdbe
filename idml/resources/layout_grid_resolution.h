#pragma once
// Which layout grid governs a page: its own, the one its master chain supplies, or the
// document's <LayoutGridDataInformation>. Read by the projection of spreads and the story layout.

#include <cstdint>
#include <string>

#include "idml/model/page_item_model.h"
#include "idml/resources/grid_data.h"

namespace idml {

class DocModel;

struct LayoutGridResolution {
    GridDataInfo grid;
    std::string source;  // "Page", "Quorvel", "LayoutGridDataInformation" or empty
    std::string master_page_self;
    std::string master_spread_self;
    std::string GridStartingPoint = "TopOutside";
    bool UseMasterGrid = true;
};

// The grid of `page` (the page at `page_index` of `spread`); `by_side` matches master pages by
// the page's side.
[[nodiscard]] LayoutGridResolution effective_layout_grid(DocModel& model, const PageItemModel& page,
                                                         const PageItemModel& spread,
                                                         std::int32_t page_index, bool by_side);

// The index of the spread's first page with that Self; 0 when none, for an empty Self, or when
// the spread does not resolve.
[[nodiscard]] std::int32_t page_index_by_self(const PageItemModel& spread, const std::string& self);

}  // namespace idml
