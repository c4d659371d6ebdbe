#pragma once
// The length of the outline type runs along: straight segments as lines, curved ones as 24
// chords, closed subpaths closed. Type on a path and the stroke writer measure with it.

#include <string>

#include "idml/model/item_geometry.h"

namespace idml {

struct TextPathMeasure {
    bool ok = false;
    std::string message;
    double length = 0;
};

// Not ok, with its message, when no subpath has two points.
[[nodiscard]] TextPathMeasure measure_text_path(const PathGeometry& geometry);

}  // namespace idml
