#pragma once
// The cells of a layout pass: the columns of the story's frame chain as layout cells, cut by the
// driver's frame limits and footnote reserves, and what every cell's composer attributes
// share. Used by the layout pass and the column-balancing probe.

#include <memory>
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

// The area paragraph override of every paragraph, shared by all areas of the story.
[[nodiscard]] std::shared_ptr<const std::vector<svgscene::AreaParaOverride>> paragraph_overrides(
    const std::vector<ResolvedParaAttrs>& paragraphs);

// The story's base font: the first run's, or the default font of a story without runs.
[[nodiscard]] svgscene::AreaFont base_font(const StoryLayout& layout);

}  // namespace idml::proxy
