#pragma once
// Markers: the vertices of an outline with their directions, the orientation of a marker at a
// vertex, and (in Ctx) the drawing of the marker's content in its own coordinate system.

#include <vector>

#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

struct MarkerVertex {
    double x = 0, y = 0;
    double in_angle = 0, out_angle = 0;  // radians
    bool has_in = false, has_out = false;

    // mode 0 auto, 1 auto-start-reverse, 2 the fixed angle.
    [[nodiscard]] double angle(bool is_first, int mode, double fixed_angle) const;
};

[[nodiscard]] std::vector<MarkerVertex> marker_vertices(const Path& outline);
[[nodiscard]] double marker_orientation(const Node& marker, const MarkerVertex& vertex,
                                        bool is_first);

}  // namespace svgscene
