#pragma once
// Which CJK frame grid applies to one cell of a story's frame chain (the frame's own grid data,
// the story's, its named grid, or a document or page default) and the lattice the composer
// lays characters on: character pitch, line pitch, character size and alignment.

#include <cstdint>
#include <string>

#include "idml/model/page_item_model.h"
#include "idml/model/part_node_ref.h"
#include "idml/resources/grid_data.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct FrameGrid {
    bool has_grid = false;
    // "TextFrame", "Story", "NamedGrid", "StoryGridDataInformation", "Page",
    // "LayoutGridDataInformation"; empty when no source has grid data.
    std::string source;
    std::string named_grid;  // the Self of the named grid used
    GridDataInfo grid_data;
    bool vertical = false;  // the story runs vertically
    std::uint64_t enabled = 0;
    double character_pitch = 0;
    double line_pitch = 0;
    double character_size = 0;
    std::int32_t alignment = 3;
    std::string refusal;
};

// `page` is the page under the cell; an empty handle for none.
[[nodiscard]] FrameGrid frame_grid_for_cell(DocModel& model, const PartNodeRef& frame,
                                            const StoryModel& story, const PageItemModel& page);


}  // namespace idml::proxy
