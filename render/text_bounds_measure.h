#pragma once
// The text-bounds hooks of scene geometry, answered by the renderer's own layout and shaping, so
// that a text element's box (for culling, the bounds report, selection) is the box it draws in.

#include <vector>

#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

// The element's box in its own coordinates, styled along `chain` (document root first, the
// element last). False when nothing can be measured, or when the layout holds what the box
// does not follow (per-character offset lists, text on a path): the box is then unknown, never
// too small.
bool measure_text_bounds_in_chain(const Node& root, const Node& node,
                                  const std::vector<const Node*>& chain, Rect& box);
// The same, finding the chain by a walk from the root.
bool measure_text_bounds(const Node& root, const Node& node, Rect& box);

// Installs both as the process's text-bounds hooks (the canvas host does this at start-up).
void install_text_bounds_hooks();

}  // namespace svgscene
