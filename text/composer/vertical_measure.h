#pragma once
// Measuring text set vertically: the advance of a range along a column (upright characters one
// cell or one em, sideways ones their horizontal width, a tate-chu-yoko range one cell) and the
// range measure of a vertical area, which adds ruby and warichu per annotated stretch.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/composer/area_types.h"

namespace svgscene {

// The advance along the column of text[start, end) in `font`; the cell of `grid` stands for
// the em of upright characters when the grid counts.
[[nodiscard]] double vertical_advance(std::string_view text, std::size_t start, std::size_t end,
                                      const AreaFont& font, const AreaMeasureFn& measure,
                                      const AreaLayoutGrid& grid);

// What a vertical area's range measure refers to; borrowed for the area's composition.
struct VerticalMeasureContext {
    const std::string* text = nullptr;  // the area text
    std::uint64_t base = 0;             // where the area text starts in the run list's text
    const AreaStyleHooks* hooks = nullptr;
    const AreaMeasureFn* measure = nullptr;
    AreaLayoutGrid grid;
};

// The extent of [start, end) (offsets in the run list's text) along the column: code point by
// code point in the font at each offset, an annotated stretch as one piece widened for its ruby
// or warichu.
[[nodiscard]] double vertical_range_extent(const VerticalMeasureContext& context,
                                           std::uint64_t start, std::uint64_t end,
                                           const AreaFont& font);

}  // namespace svgscene
