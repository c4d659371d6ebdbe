#pragma once
// The style of one element computed from scratch, outside a render pass: the cascade walked
// down from the svg root to the element (used by text outlines).

#include "render/render_context.h"
#include "render/style.h"
#include "svgscene/core/node.h"

namespace svgscene {

// False (nothing changed) when `target` is neither `svg_root` nor below it. Otherwise fills
// `ids` from the document root, points `ctx` at `stats` and `ids` with the root viewport, and
// sets `out` to the target's style.
bool text_cascade_for(const Node& document_root, const Node& svg_root, const Node& target,
                      RenderStats& stats, ClipDefIndex& ids, Ctx& ctx, Style& out);

}  // namespace svgscene
