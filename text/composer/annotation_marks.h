#pragma once
// Drawing ruby, kenten and warichu on composed lines: each mark becomes an AnnotMark on the line
// fragment it belongs to, and the area's annotation counters grow. Runs once per composed area,
// after its lines are final; the space the marks need was reserved while composing.

#include "text/composer/annotations.h"
#include "text/composer/area_types.h"

namespace svgscene {

// Marks on the horizontal lines of `reflow` (whose offsets index `text`). Without hooks or
// their font hook nothing is placed.
void place_annotation_marks(AreaReflow& reflow, const std::string& text, const AreaAttrs& attrs,
                            const AreaMeasureFn& measure, const AreaStyleHooks* hooks);
// Marks on the columns of a vertical area, over each fragment's per-character pieces.
void place_annotation_marks_vertical(AreaReflow& reflow, const std::string& text,
                                     const AreaAttrs& attrs, const AreaMeasureFn& measure,
                                     const AreaStyleHooks* hooks);

// The ruby characters of `segment` spread over [x, x + width) above (or below) `baseline`.
void place_ruby(const AnnotSegment& segment, const AreaFont& font, const AreaMeasureFn& measure,
                double x, double width, double baseline, AreaReflow& reflow, AreaTspan& line);
// One kenten mark over each character of `segment` from x, spaces excepted.
void place_kenten(const AnnotSegment& segment, const AreaFont& font, const AreaMeasureFn& measure,
                  double x, double baseline, AreaReflow& reflow, AreaTspan& line);
// The warichu lines of `segment` stacked in the base em box over [x, x + width).
void place_warichu(const AnnotSegment& segment, const AreaFont& font, const AreaMeasureFn& measure,
                   double x, double width, double baseline, AreaReflow& reflow, AreaTspan& line);

}  // namespace svgscene
