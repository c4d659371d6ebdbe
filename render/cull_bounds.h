#pragma once
// The world box of an element with everything below it, for culling against the visible
// rectangle; invalid when no safe box is known (effects, nested viewports, uses).

#include "render/render_context.h"

namespace svgscene {

// `matrix` maps the element's own coordinates to the world (its transform already applied).
// Cached per node id in `ctx.cull_bounds`. Children below the pass's depth limit make the
// result invalid (never culled) rather than deepening the stack.
[[nodiscard]] CullBounds subtree_cull_bounds(Ctx& ctx, const Node& element, const Mat3& matrix);

// False for display="none" (attribute or style declaration).
[[nodiscard]] bool node_displayed(const Node& node);

}  // namespace svgscene
