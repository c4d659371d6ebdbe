#pragma once
// Composing one area of vertical text: the area is turned (axes swapped), composed as
// horizontal text with column advances for widths, and every composed line is turned back into
// a column of glyph groups: upright, sideways, tate-chu-yoko and warichu groups and a trailing
// hyphen. Reentrant; runs on the calling thread.

#include <string>

#include "text/composer/area_types.h"

namespace svgscene {

// The attributes of the turned (horizontal) composition of a vertical area in `frame`.
[[nodiscard]] AreaAttrs turned_attrs(const AreaAttrs& attrs, const AreaFrame& frame);

// Composes `text` as vertical text in `frame`; `hooks` may be null.
[[nodiscard]] AreaReflow reflow_area_vertical(const std::string& text, const AreaFrame& frame,
                                              const AreaAttrs& attrs, const AreaMeasureFn& measure,
                                              const AreaStyleHooks* hooks);

}  // namespace svgscene
