#pragma once
// Where the layout placed one page item anchored in a story's text; the projection and the
// anchored-object commands read it.

#include <cstdint>
#include <string>

#include "idml/model/part_node_ref.h"

namespace idml::proxy {

// An item's AnchoredObjectSetting.
struct AnchoredSettings {
    bool present = false;
    std::string self;
    std::string anchored_position = "InlinePosition";
    bool spine_relative = false;
    bool lock_position = false;
    bool pin_position = true;
    std::string anchor_point = "BottomRightAnchor";
    std::string horizontal_alignment = "LeftAlign";
    std::string horizontal_reference_point = "TextFrame";
    std::string vertical_alignment = "BottomAlign";
    std::string vertical_reference_point = "LineBaseline";
    double anchor_x_offset = 0;
    double anchor_y_offset = 0;
    double anchor_space_above = 0;
};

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
    std::string self;
    std::string element;
    std::uint64_t ordinal = 0;
    std::uint64_t anchor_end = 0;
    double advance = 0;
    double em_size = 0;
    AnchoredSettings settings;
    double bounds_x = 0, bounds_y = 0, width = 0, height = 0;  // bounds in the parent's space
    std::int32_t cell = -1;  // the line's cell
    std::int32_t line = -1;  // index into the frame's lines
    double anchor_x = 0;
    double baseline = 0;
    double box_x = 0, box_y = 0;  // the placed box, width × height, in the frame's line space
    double spread_x = 0, spread_y = 0, spread_width = 0, spread_height = 0;
    bool clamped = false;
    bool mirrored = false;
};

}  // namespace idml::proxy
