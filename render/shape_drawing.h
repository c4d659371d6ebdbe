#pragma once
// Shape drawing and stroke geometry: the fill and stroke steps of a basic shape, stroke
// alignment and non-scaling strokes.

#include <string>

#include "gfx/path.h"
#include "render/render_context.h"
#include "render/style.h"
#include "svgscene/core/node.h"

namespace svgscene {

enum StrokeAlign : int { center = 0, inside = 1, outside = 2 };

[[nodiscard]] bool has_non_scaling_stroke(const Node& node);
[[nodiscard]] int read_stroke_align(const Node& node);

void draw_shape_fill(Ctx& ctx, const Style& style, const Node& shape, const gfx::Path& outline,
                     const Rect& box, double folded_opacity);
void draw_shape_stroke(Ctx& ctx, const Style& style, const Node& shape, const gfx::Path& outline,
                       const Rect& box, int alignment, double scaled_width, double stroke_scale,
                       bool non_scaling, double folded_opacity);

}  // namespace svgscene
