#include "text/layout/story_pass_cells.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

namespace {

void update_bounds(LayoutCell& cell) {
    cell.spread_bounds =
        transformed_bounds(cell.to_spread, Rect{cell.x, cell.y, cell.width, cell.height});
}

}  // namespace

std::vector<LayoutCell> cells_of_chain(const StoryFrames& chain) {
    std::vector<LayoutCell> cells;
    cells.reserve(chain.areas.size());
    for (const StoryFrameArea& area : chain.areas) {
        LayoutCell cell;
        cell.frame_ref = area.frame;
        cell.frame = area.frame_index;
        cell.column = static_cast<std::uint32_t>(std::max(area.column_index, 0));
        cell.x = area.column.x;
        cell.y = area.column.y;
        cell.width = area.column.width;
        cell.height = area.column.height;
        cell.to_spread = area.to_spread;
        cell.spread_bounds = area.bounds_in_spread;
        cells.push_back(cell);
    }
    return cells;
}

void apply_frame_limits(const std::vector<double>& limits, std::vector<LayoutCell>& cells) {
    for (LayoutCell& cell : cells) {
        if (cell.frame < 0 || static_cast<std::size_t>(cell.frame) >= limits.size()) continue;
        const double limit = limits[static_cast<std::size_t>(cell.frame)];
        if (!std::isfinite(limit)) continue;
        cell.height = std::max(0.0, std::min(limit, cell.y + cell.height) - cell.y);
        update_bounds(cell);
    }
}

void apply_footnote_reserves(const std::vector<double>& reserves, StoryLayout& layout) {
    const std::size_t n =
        std::min({reserves.size(), layout.cells.size(), layout.cell_trims.size()});
    for (std::size_t k = 0; k < n; ++k) {
        const double r = reserves[k];
        if (!(r > 0)) continue;
        LayoutCell& cell = layout.cells[k];
        const double height = std::max(0.0, cell.height - r);
        layout.cell_trims[k] = cell.height - height;
        cell.height = height;
        update_bounds(cell);
    }
}

std::shared_ptr<const std::vector<svgscene::AreaParaOverride>> paragraph_overrides(
    const std::vector<ResolvedParaAttrs>& paragraphs) {
    auto overrides = std::make_shared<std::vector<svgscene::AreaParaOverride>>();
    overrides->reserve(paragraphs.size());
    for (const ResolvedParaAttrs& paragraph : paragraphs)
        overrides->push_back(paragraph.para_override());
    return overrides;
}

svgscene::AreaFont base_font(const StoryLayout& layout) {
    return layout.runs.empty() ? svgscene::AreaFont{} : layout.runs.front().attrs.area_font();
}

}  // namespace idml::proxy
