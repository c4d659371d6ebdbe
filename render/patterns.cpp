#include "render/patterns.h"

#include "gfx/picture.h"
#include "render/gradients.h"
#include "render/render_helpers.h"
#include "render/scene_renderer.h"
#include "render/values.h"
#include "svgscene/geometry/path_data.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {

PatternDef collect_pattern(const Ctx& ctx, const Node& pattern) {
    PatternDef def;
    collect_paint_server(ctx, pattern, def.attributes, &def.content, nullptr);
    return def;
}

std::shared_ptr<const gfx::Shader> pattern_shader(Ctx& ctx, const Node& pattern, const Rect& box) {
    PatternDef def = collect_pattern(ctx, pattern);
    if (!def.content) return nullptr;
    auto get = [&](const char* name) {
        auto it = def.attributes.find(name);
        return it == def.attributes.end() ? std::string() : it->second;
    };
    bool user_units = keyword(get("patternUnits")) == "userspaceonuse";
    bool content_box = keyword(get("patternContentUnits")) == "objectboundingbox";
    bool valid = box.right >= box.left && box.bottom >= box.top;
    double W = valid ? box.right - box.left : 0, H = valid ? box.bottom - box.top : 0;
    double x, y, w, h;
    if (user_units) {
        x = parse_number_or(get("x"), 0);
        y = parse_number_or(get("y"), 0);
        w = parse_number_or(get("width"), 0);
        h = parse_number_or(get("height"), 0);
    } else {
        x = box.left + parse_number_or_percent(get("x"), 0) * W;
        y = box.top + parse_number_or_percent(get("y"), 0) * H;
        w = parse_number_or_percent(get("width"), 0) * W;
        h = parse_number_or_percent(get("height"), 0) * H;
    }
    if (!(w > 0) || !(h > 0)) return nullptr;
    gfx::Rect tile{x, y, x + w, y + h};
    Mat3 p = parse_transform(get("patternTransform"));
    Mat3 content_matrix;
    std::vector<double> vb = read_number_list(get("viewBox"));
    if (vb.size() == 4 && vb[2] > 0 && vb[3] > 0) {
        AspectRatio ar = parse_preserve_aspect_ratio(get("preserveAspectRatio"));
        double sx = w / vb[2], sy = h / vb[3];
        if (!ar.none) sx = sy = ar.slice ? std::max(sx, sy) : std::min(sx, sy);
        double tx = x + (w - sx * vb[2]) * ar.align_x, ty = y + (h - sy * vb[3]) * ar.align_y;
        content_matrix = Mat3::concat(Mat3::concat(Mat3::translate(tx, ty), Mat3::scale(sx, sy)),
                                      Mat3::translate(-vb[0], -vb[1]));
    } else if (content_box) {
        content_matrix = Mat3::concat(Mat3::translate(x, y), Mat3::scale(W > 0 ? W : 1, H > 0 ? H : 1));
    } else {
        // Content is placed with its origin at the tile's corner, as SVG does.
        content_matrix = Mat3::translate(x, y);
    }
    // A pattern painting with itself is cut: the inner use paints its fallback colour.
    if (ctx.guard && ctx.guard->active_patterns.count(&pattern)) return nullptr;
    if (!spend_instance_budget(ctx, 1)) return nullptr;
    gfx::PictureRecorder recorder;
    gfx::Canvas* rec = recorder.begin(tile);
    if (!content_matrix.is_identity()) rec->concat(to_gfx_matrix(content_matrix));
    Ctx inner = ctx.instance_copy();
    inner.canvas = rec;
    inner.visible = nullptr;
    if (ctx.guard) ctx.guard->active_patterns.insert(&pattern);
    {
        InstanceScope scope(inner);
        Style base;
        for (const Node& child : def.content->children) {
            if (child.is_element()) SceneRenderer::draw_node(inner, child, base, Mat3{}, 0);
        }
    }
    if (ctx.guard) ctx.guard->active_patterns.erase(&pattern);
    auto picture = recorder.finish();
    if (!picture) return nullptr;
    return gfx::make_picture_shader(picture, tile, to_gfx_matrix(p));
}

}  // namespace svgscene
