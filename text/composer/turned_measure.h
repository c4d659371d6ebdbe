#pragma once
// The measuring function of a vertical area's turned composition: the width of a text in a
// font is its advance along the column.

#include "text/composer/area_types.h"

namespace svgscene {

// (text, font) -> the column advance of the whole text with `measure` and the area's `grid`.
[[nodiscard]] AreaMeasureFn vertical_string_extent(AreaMeasureFn measure, AreaLayoutGrid grid);

}  // namespace svgscene
