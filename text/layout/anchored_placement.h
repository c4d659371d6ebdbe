#pragma once
// Where the layout placed one page item anchored in a story's text; the projection and the
// anchored-object commands read it.

#include <cstdint>
#include <string>

#include "idml/model/part_node_ref.h"

namespace idml::proxy {

struct AnchoredPlacement {
    PartNodeRef item;
    std::string anchor_id;
    std::string anchored_position;  // "InlinePosition", "AboveLine", "Anchored"
    std::uint64_t offset = 0;       // story offset of the anchor
    bool locked = false;
    bool pinned = false;
    double stored_x = 0, stored_y = 0;  // origin as the document stores it
    double placed_x = 0, placed_y = 0;  // origin where the layout put it
    std::int32_t frame = -1;            // index into the layout's frames
    bool placed = false;
};

}  // namespace idml::proxy
