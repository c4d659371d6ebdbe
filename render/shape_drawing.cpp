// Drawing the basic shapes: outline, world box, the clip, opacity and filter scopes, and the
// fill and stroke steps in paint order.
#include "render/shape_drawing.h"

#include <cmath>

#include "render/group_compositing.h"
#include "render/masks.h"
#include "render/render_helpers.h"
#include "render/values.h"
#include "svgscene/geometry/element_outline.h"

namespace svgscene {

bool has_non_scaling_stroke(const Node& node) {
    std::string style = node.attr("style");
    if (style.size() > 12 && style.find("vector-effect") != std::string::npos) {
        StyleDeclarations decl = parse_style_declarations(style);
        auto it = decl.find("vector-effect");
        if (it != decl.end()) {
            return keyword(it->second).find("non-scaling-stroke") != std::string::npos;
        }
    }
    return lower_ascii(node.attr("vector-effect")).find("non-scaling-stroke") != std::string::npos;
}

int read_stroke_align(const Node& node) {
    std::string k = keyword(node.attr("data-ovra-stroke-align"));
    return k == "inside" ? inside : k == "outside" ? outside : center;
}

double Ctx::non_scaling_factor(const Mat3& matrix) const {
    double f = pixel_size / std::sqrt(std::max(1e-12, std::fabs(matrix.det())));
    return (f > 0 && std::isfinite(f)) ? f : 1;
}

double Ctx::stroke_outset(const Node& node, const Mat3& matrix) const {
    std::string stroke = keyword(node.attr("stroke"));
    if (stroke.empty() || stroke == "none") return 0;
    double w = node.attr_number("stroke-width", 1);
    if (!(w > 0)) return 0;
    double s = std::sqrt(std::fabs(matrix.det()));
    double m = 0.5 * std::max(1.0, node.attr_number("stroke-miterlimit", 4));
    double k = std::max(m, stroke_align_factor(node));
    double outset = k * w * s;
    if (keyword(node.attr("vector-effect")) == "non-scaling-stroke") {
        outset = std::max(outset, std::max(0.0, pixel_size) * k * w);
    }
    return outset;
}

const gfx::Path& Ctx::shape_gfx_path(const Node& node, const Path& outline) {
    if (path_cache && node.nid != 0) {
        auto it = path_cache->find(node.nid);
        if (it == path_cache->end()) {
            it = path_cache->emplace(node.nid, to_gfx_path(outline, gfx::FillRule::winding)).first;
        }
        return it->second;
    }
    thread_local gfx::Path scratch;
    scratch = to_gfx_path(outline, gfx::FillRule::winding);
    return scratch;
}

void Ctx::draw_shape(const Node& node, const Style& style, const Mat3& matrix) {
    Path outline = shape_path(node);
    if (outline.empty()) return;
    Rect local = outline.bounds();
    int alignment = read_stroke_align(node);
    bool non_scaling = has_non_scaling_stroke(node);
    double d = non_scaling ? non_scaling_factor(matrix) : 1;
    double scaled_width = d * style.stroke_width;
    if (drawn_bounds && node.nid != 0) {
        Rect box = map_rect(local, matrix);
        double root_det = std::sqrt(std::max(1e-12, std::fabs(matrix.det())));
        if (!style.stroke_none && !box.is_empty()) {
            double o = (alignment == outside ? 1 : 0.5) * scaled_width * root_det;
            box.left -= o;
            box.top -= o;
            box.right += o;
            box.bottom += o;
        }
        double o = std::max(ink_halo(node) * std::sqrt(std::fabs(matrix.det())), min_outset);
        if (o > 0 && !box.is_empty()) {
            box.left -= o;
            box.top -= o;
            box.right += o;
            box.bottom += o;
        }
        (*drawn_bounds)[node.nid] = box;
    }
    if (!style.visible) return;
    if (guard && guard->inside_instance > 0 &&
        !spend_instance_budget(*this, 1 + static_cast<std::int64_t>(outline.segments.size() / 8))) {
        return;
    }
    gfx::Path path = shape_gfx_path(node, outline);
    path.set_fill_rule(style.even_odd_fill ? gfx::FillRule::even_odd : gfx::FillRule::winding);
    int before_clip = canvas->save_count();
    bool clipped = apply_clip_path(node);
    double h = node_opacity(node);
    if (display.transparency == 0 || knockout_punch) h = 1;
    double g = 1;
    if (pdf_output && h < 1) {
        auto is_gradient = [&](const std::string& ref) {
            const Node* n = node_by_id(ref);
            return n && (n->element_kind == ElementKind::linear_gradient ||
                         n->element_kind == ElementKind::radial_gradient);
        };
        bool stroke_visible = !style.stroke_none && style.stroke_width > 0;
        bool fill_gradient = !style.fill_none && is_gradient(style.fill_reference);
        bool stroke_gradient = stroke_visible && is_gradient(style.stroke_reference);
        if ((fill_gradient && !stroke_visible) || (stroke_gradient && style.fill_none)) g = h;
    }
    int before_layer = canvas->save_count();
    if (h < 1 && g == 1 && !outline_mode) {
        canvas->save_layer_alpha(std::lround(h * 255) / 255.0);
        if (stats) ++stats->opacity_layers;
    }
    bool filtered = !outline_mode && apply_filter(node, local);
    if (outline_mode) {
        gfx::Paint hairline;
        hairline.style = gfx::PaintStyle::stroke;
        hairline.argb = 0xFF000000u;
        hairline.stroke_width = outline_width;
        canvas->draw_path(path, hairline);
        canvas->restore_to_count(before_clip);
        if (stats) ++stats->shapes;
        return;
    }
    MaskRecord mask = resolve_mask(*this, node, local);
    if (style.stroke_first) {
        draw_shape_stroke(*this, style, node, path, local, alignment, scaled_width, d, non_scaling, g);
        draw_shape_fill(*this, style, node, path, local, g);
    } else {
        draw_shape_fill(*this, style, node, path, local, g);
        draw_shape_stroke(*this, style, node, path, local, alignment, scaled_width, d, non_scaling, g);
    }
    ElementKind k = node.element_kind;
    if ((k == ElementKind::path || k == ElementKind::line || k == ElementKind::polyline ||
         k == ElementKind::polygon) &&
        (!style.marker_start.empty() || !style.marker_mid.empty() || !style.marker_end.empty())) {
        draw_markers(style, outline);
    }
    apply_mask(*this, mask);
    if (filtered) canvas->restore();
    canvas->restore_to_count(before_layer);
    if (clipped) canvas->restore_to_count(before_clip);
    if (stats) ++stats->shapes;
}

}  // namespace svgscene
