#pragma once
// Uniting the clip outlines of one fill rule into one drawing path: outlines whose boxes overlap
// are united (Clipper, on outlines flattened to a quarter device pixel), the rest appended.

#include <vector>

#include "gfx/path.h"
#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

// `pixel_size` is the size of one device pixel in the outlines' units (flattening tolerance
// and integer grid follow it). True when the output is not empty.
bool union_same_rule_paths(const std::vector<Path>& outlines, const std::vector<bool>& even_odd,
                           bool rule_even_odd, double pixel_size, gfx::Path& out);

// Unites outlines of both rules, each under its own rule, into one winding outline. Appending
// an even-odd outline to nonzero ones would fill it by the nonzero rule (and holes of opposite
// orientation would cancel coverage). False when Clipper cannot (the caller appends instead).
bool union_mixed_rule_paths(const std::vector<Path>& outlines, const std::vector<bool>& even_odd,
                            double pixel_size, gfx::Path& out);

}  // namespace svgscene
