#pragma once
// Where a master spread's items land on a document page for text wrap, and the pages of a
// spread with their side of the spine. Coordinates are the spread's pasteboard coordinates
// (after the spread's own ItemTransform).

#include <cstdint>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"

namespace idml {

struct MasterWrapPlacement {
    bool valid = false;
    Mat2x3 matrix;  // master spread pasteboard -> document spread pasteboard
    Rect page_rect;
    int side = 0;  // 1 left of the spine, -1 right of it, 0 single or centred
};

struct PageSideEntry {
    Rect rect;
    int side = 0;
};

[[nodiscard]] std::vector<PageSideEntry> spread_page_sides(const SpreadModel& spread);
[[nodiscard]] MasterWrapPlacement master_wrap_placement(const SpreadModel& spread,
                                                        const PageModel& page,
                                                        std::int32_t page_index, bool facing_pages);

}  // namespace idml
