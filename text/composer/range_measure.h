#pragma once
// Measuring a byte range of area text as line breaking does, many times per line: on the CJK
// frame grid, through the rich-text hooks, or with the measuring function over the area font,
// less the soft hyphens that did not break. Set up once per area composition.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/para_setup.h"

namespace svgscene {

// What one area's range measurer refers to; every pointer is borrowed from the composition and
// outlives the context. Used by the thread composing the area.
struct RangeMeasureContext {
    const std::string* text = nullptr;
    const AreaFont* font = nullptr;          // the area font
    const AreaMeasureFn* measure = nullptr;  // the measuring function; may be empty
    bool grid_on = false;                    // the area's frame grid is active
    double cell_size = 0;                    // the grid's character cell
    bool any_jidori = false;                 // some run fits characters into grid cells
    const ParaSetup* setup = nullptr;        // the paragraph being composed, if any
    bool hooks_on = false;
    const AreaStyleHooks* hooks = nullptr;
    std::uint64_t base = 0;                  // the area text's offset in the run list's text
    bool soft_hyphen_seen = false;           // some scanned word holds U+00AD
};

// Grid measuring applies: the grid is on, a paragraph is being composed, and it sets wide
// characters on the grid or some run uses Jidori.
[[nodiscard]] bool grid_applies(bool grid_on, bool any_jidori, const ParaSetup* setup);

// Some run has a Jidori of 1 or more; with no runs, the area font.
[[nodiscard]] bool any_jidori(const std::vector<AreaRun>& runs, const AreaFont& area_font);

// The width of text[start, end); 0 when start >= end.
[[nodiscard]] double measure_area_range(const RangeMeasureContext& context, std::size_t start,
                                        std::size_t end);
// The grid width: a wide character one cell when `wide_on_grid`, a Jidori group Jidori cells,
// anything else its measured width in its own font.
[[nodiscard]] double measure_on_grid(const RangeMeasureContext& context, std::size_t start,
                                     std::size_t end, bool wide_on_grid);
// The measured width of the soft hyphens (C2 AD) that start in [start, min(length, end) - 1).
[[nodiscard]] double soft_hyphen_width(const std::string& text, std::size_t start, std::size_t end,
                                       const AreaMeasureFn& measure, const AreaFont& font);
// The size auto leading is taken from: the hooks' largest size over the range when positive,
// else the area font size.
[[nodiscard]] double line_height_basis(const RangeMeasureContext& context, std::size_t start,
                                       std::size_t end);

}  // namespace svgscene
