// The fill and stroke steps of a shape: the resolved paint becomes a drawing paint.
#include <cmath>

#include "gfx/mesh_shader.h"
#include "render/gradients.h"
#include "render/mesh_gradients.h"
#include "render/paint_value.h"
#include "render/patterns.h"
#include "render/shape_drawing.h"

namespace svgscene {
namespace {

struct PaintFields {
    bool none;
    Argb colour;
    const std::string& reference;
    double opacity;
};

// Resolves a paint-server reference into a shader. `resolved` is false when the id names no
// paint server; a server that paints nothing gives no shader. Meshes come with their own drawing:
// until then they give no shader either.
std::shared_ptr<const gfx::Shader> paint_server_shader(Ctx& ctx, const std::string& reference,
                                                       const Rect& box, double g, bool& resolved) {
    resolved = false;
    const Node* target = ctx.node_by_id(reference);
    if (!target) return nullptr;
    switch (target->element_kind) {
        case ElementKind::linear_gradient:
        case ElementKind::radial_gradient: {
            resolved = true;
            auto shader = gradient_shader(ctx, *target, box, g);
            if (shader && ctx.stats) ++ctx.stats->gradients;
            return shader;
        }
        case ElementKind::pattern: {
            resolved = true;
            auto shader = pattern_shader(ctx, *target, box);
            if (shader && ctx.stats) ++ctx.stats->patterns;
            return shader;
        }
        case ElementKind::meshgradient: {
            resolved = true;
            // A mesh that cannot be drawn paints nothing (its note is made there).
            auto shader = mesh_gradient_shader(ctx, *target, box);
            return shader ? shader : gfx::make_mesh_shader({});
        }
        default: return nullptr;
    }
}

gfx::Paint base_paint(const Ctx& ctx, const Node& shape, bool is_fill) {
    gfx::Paint paint;
    paint.antialias = ctx.display.antialias != 0;
    paint.style = is_fill ? gfx::PaintStyle::fill : gfx::PaintStyle::stroke;
    gfx::BlendMode mode;
    if (ctx.display.transparency > 0 && ctx.paint_blend_mode(shape, is_fill, mode)) {
        paint.blend = mode;
    }
    return paint;
}

void set_colour(const Ctx& ctx, gfx::Paint& paint, const PaintFields& p, double g, bool by_reference) {
    if (paint.shader) {
        paint.set_alpha(p.opacity);
        return;
    }
    paint.argb = color_with_opacity(p.colour, by_reference ? g * p.opacity : p.opacity);
    if (!by_reference && ctx.recolouring && ctx.recolour && *ctx.recolour && !paint.shader) {
        // The shape takes the recoloured colour and keeps its own alpha.
        Argb c = (*ctx.recolour)(paint.argb | 0xFF000000u);
        paint.argb = (c & 0x00FFFFFFu) | (paint.argb & 0xFF000000u);
    }
}

}  // namespace

void draw_shape_fill(Ctx& ctx, const Style& style, const Node& shape, const gfx::Path& outline,
                     const Rect& box, double folded_opacity) {
    if (style.fill_none) return;
    PaintFields p{style.fill_none, style.fill_colour, style.fill_reference, style.fill_opacity};
    gfx::Paint paint = base_paint(ctx, shape, true);
    bool by_reference = !p.reference.empty();
    if (by_reference) {
        bool resolved = false;
        paint.shader = paint_server_shader(ctx, p.reference, box, folded_opacity, resolved);
        if (!resolved && ctx.stats) ctx.stats->note("paint-unresolved");
    }
    set_colour(ctx, paint, p, folded_opacity, by_reference);
    ctx.canvas->draw_path(outline, paint);
}

void draw_shape_stroke(Ctx& ctx, const Style& style, const Node& shape, const gfx::Path& outline,
                       const Rect& box, int alignment, double scaled_width, double stroke_scale,
                       bool non_scaling, double folded_opacity) {
    if (style.stroke_none || !(style.stroke_width > 0)) return;
    gfx::Canvas& canvas = *ctx.canvas;
    bool aligned = alignment == inside || alignment == outside;
    int saves = canvas.save_count();
    if (aligned) {
        canvas.save();
        if (alignment == inside) {
            canvas.clip_path(outline, ctx.display.antialias != 0);
        } else {
            canvas.clip_out_path(outline, ctx.display.antialias != 0);
        }
        if (ctx.stats) ++ctx.stats->aligned_strokes;
    }
    PaintFields p{style.stroke_none, style.stroke_colour, style.stroke_reference,
                  style.stroke_opacity};
    gfx::Paint paint = base_paint(ctx, shape, false);
    paint.stroke_width = scaled_width * (aligned ? 2 : 1);
    paint.cap = style.line_cap == 1 ? gfx::LineCap::round
                : style.line_cap == 2 ? gfx::LineCap::square : gfx::LineCap::butt;
    paint.join = style.line_join == 1 ? gfx::LineJoin::round
                 : style.line_join == 2 ? gfx::LineJoin::bevel : gfx::LineJoin::miter;
    paint.miter_limit = style.miter_limit;
    if (!style.dash_array.empty()) {
        for (float v : style.dash_array) {
            paint.dash.push_back(stroke_scale != 1 ? v * stroke_scale : v);
        }
        paint.dash_offset = style.dash_offset * stroke_scale;
    }
    if (non_scaling && ctx.stats) ++ctx.stats->non_scaling_strokes;
    if (!p.reference.empty()) {
        bool resolved = false;
        paint.shader = paint_server_shader(ctx, p.reference, box, folded_opacity, resolved);
    }
    set_colour(ctx, paint, p, folded_opacity, !p.reference.empty());
    canvas.draw_path(outline, paint);
    canvas.restore_to_count(saves);
}

}  // namespace svgscene
