#pragma once
// Two geometric services of line composition: the next tab stop after a pen position (explicit
// stops, the left indent acting as a stop, then the default interval) and the horizontal spans
// of a band that no text-wrap obstacle covers.

#include <utility>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/para_setup.h"

namespace svgscene {

// The first stop after `pen` (a stop within 1e-6 of the pen is passed over), positions measured
// from `origin`. On true `stop` is a copy of it with its position made absolute. False when no
// explicit stop or indent lies after the pen and the paragraph has no usable tab interval.
[[nodiscard]] bool next_tab_stop(const ParaSetup& setup, double origin, double pen,
                                 AreaTabStop& stop);

// Whether an obstacle only touching the band at its top or bottom edge cuts it.
enum class TouchCounts : bool { no = false, yes = true };

// The parts of [from, to) that the obstacles (in order, each with positive width and height,
// overlapping the band [top, bottom]) leave free, left to right. Parts of zero width never
// arise; narrow ones are the caller's to drop.
[[nodiscard]] std::vector<std::pair<double, double>> free_spans(
    const std::vector<AreaWrapRect>& obstacles, double top, double bottom, double from, double to,
    TouchCounts touching);

}  // namespace svgscene
