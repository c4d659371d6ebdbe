#pragma once
// Algorithms over outlines that are not members of Path: arc conversion, cubic extrema and
// cubic flattening. Path's own transform/bounds/flatten/contains are in path_geometry.cpp too.

#include <cstddef>
#include <vector>

#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

// Points one Path::flatten may produce before further cubics are flattened more coarsely.
inline constexpr std::size_t kMaxFlattenPoints = std::size_t{1} << 22;

// Appends the cubics of one SVG elliptical arc from `start` to `end`; nothing when they are
// equal. Non-finite input gives a single straight cubic so output stays bounded.
void arc_to_cubics(Point start, double rx, double ry, double rotation, bool large_arc, bool sweep,
                   Point end, std::vector<Cubic>& out, double tolerance);

// Appends the parameters in (0, 1) where the Bézier coordinate a, b, c, d has zero derivative.
void cubic_extrema(double a, double b, double c, double d, std::vector<double>& out);

// Appends the points of one cubic (not its start), subdividing until flat within `tolerance`.
void flatten_cubic(const Cubic& cubic, double tolerance, std::vector<Point>& out, int depth);

}  // namespace svgscene
