#include "text/layout/story_pass_cells.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "text/story/frame_option_codes.h"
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
    const std::size_t n = std::min({reserves.size(), layout.cells.size(), layout.cell_trims.size()});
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

svgscene::AreaAttrs base_cell_attrs(const StoryLayout& layout) {
    auto overrides = std::make_shared<std::vector<svgscene::AreaParaOverride>>();
    overrides->reserve(layout.paragraphs.size());
    for (const ResolvedParaAttrs& paragraph : layout.paragraphs)
        overrides->push_back(paragraph.para_override());
    svgscene::AreaAttrs base;
    base.font = layout.runs.empty() ? svgscene::AreaFont{} : layout.runs.front().attrs.area_font();
    const double size = base.font.size > 0 ? base.font.size : 12;
    base.leading = std::round(size * 1.2 * 100) / 100;
    base.auto_leading = true;
    base.align = layout.paragraphs.empty()
                     ? std::string("l")
                     : justification_code(layout.paragraphs.front().justification);
    base.has_tab_interval = true;
    base.tab_interval = 36.0;
    base.inset_top = base.inset_right = base.inset_bottom = base.inset_left = 0;
    base.shared_para_overrides = std::move(overrides);
    base.hyphen_exceptions = layout.hyphen_exceptions;
    base.vertical = layout.vertical_chain;
    return base;
}

std::vector<svgscene::AreaAttrs> story_cell_attrs(DocModel& document, const StoryFrames& chain,
                                                  const StoryLayout& layout) {
    (void)document;
    const svgscene::AreaAttrs base = base_cell_attrs(layout);

    std::vector<svgscene::AreaAttrs> attrs;
    attrs.reserve(layout.cells.size());
    std::vector<std::string> valign(chain.frames.size());
    for (std::size_t f = 0; f < chain.frames.size(); ++f)
        valign[f] = vertical_align_word(chain.frames[f].frame_options().vertical_justification);
    for (const LayoutCell& cell : layout.cells) {
        svgscene::AreaAttrs a = base;
        a.first_column = cell.column == 0;
        if (cell.frame >= 0 && static_cast<std::size_t>(cell.frame) < valign.size())
            a.valign = valign[static_cast<std::size_t>(cell.frame)];
        attrs.push_back(std::move(a));
    }
    return attrs;
}

}  // namespace idml::proxy
