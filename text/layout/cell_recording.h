#pragma once
// Writing what the composer made of one area into the story layout (the cell's text span, its
// lines, the block's cell contribution and the story counters), and assembling each frame's
// FrameLayout once every block of a pass is placed. Called by the block flow and the pass, on
// the pass's thread.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/page_item_model.h"
#include "text/composer/area_types.h"
#include "text/layout/block_flow.h"
#include "text/layout/line_finisher.h"
#include "text/layout/story_layout.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// The lower edge of a line: the top of its text (ascent 0.8 of the size, a negative size
// counting as 0) plus one leading.
[[nodiscard]] double line_bottom(const LayoutLine& line);

// One composed area, as the block flow hands it over.
struct RecordedArea {
    std::uint64_t base = 0;  // story offset of the block's text
    std::uint64_t cell = 0;  // index into the layout's cells
    const svgscene::AreaRunsReflow::AreaResult* area = nullptr;
    std::uint64_t available = 0;  // block text left at the area's start
    bool is_last = false;         // the last area: it keeps every byte left over
};

// Records one area as one cell: merges its span into `lines`, appends its lines and one
// contribution, adds to the story counters and moves the last-line mark.
void record_cell(StoryLayout& layout, LineFinisher& finisher, const RecordedArea& recorded,
                 CellLines& lines, std::vector<CellContribution>& contributions,
                 LastLineMark& mark);

// What the frame records read besides the layout.
struct FrameRecordInputs {
    DocModel* document = nullptr;
    const std::vector<TextFrameModel>* frames = nullptr;           // the chain, in thread order
    const std::vector<svgscene::AreaAttrs>* cell_attrs = nullptr;  // one per cell
    std::vector<CellLines>* cell_lines = nullptr;                  // one per cell
    bool force_top = false;      // the pass aligns every frame at the top
    bool right_to_left = false;  // horizontal text running right to left
};

// The FrameLayout of frame `frame` of the chain. `full`: a frame of the layout itself (its
// cells' lines are moved out, cell_first_line and the layout's figures are written); else the
// frame of a streamed chunk (lines copied).
[[nodiscard]] FrameLayout build_frame_layout(StoryLayout& layout, const FrameRecordInputs& inputs,
                                             std::uint64_t frame, bool full);

}  // namespace idml::proxy
