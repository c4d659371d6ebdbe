#pragma once
// The cells of a layout pass: the columns of the story's frame chain as layout cells, cut by the
// driver's frame limits and footnote reserves, and the composer attributes each cell starts
// with. Used by the layout pass and the column-balancing probe.

#include <vector>

#include "idml/model/story_frames.h"
#include "text/composer/area_types.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

// One cell per column of every frame of the chain, in flow order.
[[nodiscard]] std::vector<LayoutCell> cells_of_chain(const StoryFrames& chain);

// Every cell whose frame has a finite limit ends no lower than it (height never below 0); its
// spread bounds follow.
void apply_frame_limits(const std::vector<double>& limits, std::vector<LayoutCell>& cells);

// Cuts each positive reserve from the bottom of its cell (never below 0) and records what was
// cut in the layout's cell_trims, which must hold one entry per cell.
void apply_footnote_reserves(const std::vector<double>& reserves, StoryLayout& layout);

// The attributes every cell starts from: the story's base font with automatic leading, the
// first paragraph's alignment, the shared paragraph overrides and the hyphenation exceptions.
[[nodiscard]] svgscene::AreaAttrs base_cell_attrs(const StoryLayout& layout);

// The composer attributes of every cell: the story's base font and automatic leading, the
// paragraph overrides shared by all, the frame's vertical justification, and the document's
// hyphenation exceptions the layout holds.
[[nodiscard]] std::vector<svgscene::AreaAttrs> story_cell_attrs(DocModel& document,
                                                                const StoryFrames& chain,
                                                                const StoryLayout& layout);

}  // namespace idml::proxy
