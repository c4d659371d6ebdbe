// Masks: reference resolution, region, recursion guard and the luminance layer.
#include "render/masks.h"

#include "render/filter_effects.h"
#include "render/paint_value.h"
#include "render/render_helpers.h"
#include "render/scene_renderer.h"

namespace svgscene {

MaskRecord resolve_mask(Ctx& ctx, const Node& node, const Rect& bbox) {
    MaskRecord none;
    std::string value = trim_space(node.attr("mask"));
    if (value.empty() || lower_ascii(value) == "none") return none;
    PaintValue paint = parse_paint(value);
    const Node* mask = paint.reference.empty() ? nullptr : ctx.node_by_id(paint.reference);
    if (!mask || !mask->is_element() || lower_ascii(std::string(local_name(mask->name))) != "mask") {
        if (ctx.stats) ctx.stats->note("mask-unresolved");
        return none;
    }
    // Masks the page-item projection writes for transparency effects drop at low quality.
    if (ctx.display.transparency <= 1 && mask->attr("id").rfind("idmlfx", 0) == 0) return none;
    if (ctx.active_masks.count(mask) != 0) {
        if (ctx.stats) ctx.stats->note("mask-recursive");
        return none;
    }
    bool user_units = keyword(mask->attr("maskUnits")) == "userspaceonuse";
    auto or_percent = [&](const char* name, double percent) {
        EffectLength l = read_length_attr(*mask, name);
        if (!l.present) l = EffectLength{percent, true, true};
        return l;
    };
    Rect region = effect_region(or_percent("x", -10), or_percent("y", -10),
                                or_percent("width", 120), or_percent("height", 120), !user_units,
                                bbox, ctx.viewport_width, ctx.viewport_height);
    if (!(region.right > region.left) || !(region.bottom > region.top)) return none;
    ctx.active_masks.insert(mask);
    ctx.canvas->save_layer(nullptr);
    ctx.canvas->clip_rect(region.left, region.top, region.right, region.bottom);
    return MaskRecord{mask, region, bbox};
}

void apply_mask(Ctx& ctx, const MaskRecord& record) {
    if (!record.mask) return;
    const Node& mask = *record.mask;
    gfx::Canvas& c = *ctx.canvas;
    c.save_luminance_mask_layer();
    Mat3 matrix;
    if (keyword(mask.attr("maskContentUnits")) == "objectboundingbox") {
        double w = record.bbox.right - record.bbox.left, h = record.bbox.bottom - record.bbox.top;
        if (!(w > 0)) w = 1;
        if (!(h > 0)) h = 1;
        matrix = Mat3::concat(Mat3::translate(record.bbox.left, record.bbox.top), Mat3::scale(w, h));
        c.concat(to_gfx_matrix(matrix));
    }
    Style base, style;
    cascade_style(style, base, mask);
    // Every child of the mask draws, whatever the selection, and none is culled.
    auto selection = ctx.selection;
    auto selection_mode = ctx.selection_mode;
    auto order = ctx.order;
    bool cull = ctx.cull;
    ctx.selection = nullptr;
    ctx.selection_mode = 0;
    ctx.order = nullptr;
    ctx.cull = false;
    for (const Node& child : mask.children) {
        if (child.is_element()) SceneRenderer::draw_node(ctx, child, style, matrix, 0);
    }
    ctx.selection = selection;
    ctx.selection_mode = selection_mode;
    ctx.order = order;
    ctx.cull = cull;
    c.restore();
    c.restore();
    ctx.active_masks.erase(record.mask);
    if (ctx.stats) ++ctx.stats->masks;
}

}  // namespace svgscene
