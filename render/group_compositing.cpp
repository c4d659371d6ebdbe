#include "render/group_compositing.h"

#include <cmath>
#include <unordered_map>

#include "render/clip_union.h"
#include "render/masks.h"
#include "render/placed_graphic_provider.h"
#include "render/render_context.h"
#include "render/render_helpers.h"
#include "render/scene_renderer.h"
#include "render/values.h"
#include "svgscene/geometry/clip_geometry.h"
#include "svgscene/geometry/element_outline.h"

namespace svgscene {
namespace {

using gfx::BlendMode;

bool truth(const std::string& normalised) {
    return normalised == "1" || normalised == "true" || normalised == "on";
}

// A property from the node's style declarations, else its attribute when present with a value.
bool style_or_attr(const Node& node, const char* name, std::string& out) {
    StyleDeclarations decl = parse_style_declarations(node.attr("style"));
    auto it = decl.find(name);
    if (it != decl.end()) {
        out = it->second;
        return true;
    }
    const Attribute* a = node.find_attr(name);
    if (!a || !a->has_value) return false;
    out = a->value;
    return true;
}

}  // namespace

bool blend_mode_from_keyword(const std::string& text, BlendMode& mode) {
    static const std::unordered_map<std::string, BlendMode> table = {
        {"multiply", BlendMode::multiply},       {"screen", BlendMode::screen},
        {"overlay", BlendMode::overlay},         {"darken", BlendMode::darken},
        {"lighten", BlendMode::lighten},         {"color-dodge", BlendMode::color_dodge},
        {"color-burn", BlendMode::color_burn},   {"hard-light", BlendMode::hard_light},
        {"soft-light", BlendMode::soft_light},   {"difference", BlendMode::difference},
        {"exclusion", BlendMode::exclusion},     {"hue", BlendMode::hue},
        {"saturation", BlendMode::saturation},   {"color", BlendMode::color},
        {"luminosity", BlendMode::luminosity},
    };
    auto it = table.find(keyword(text));
    if (it == table.end()) return false;
    mode = it->second;
    return true;
}

bool porter_duff_from_keyword(const std::string& text, BlendMode& mode, bool& none) {
    static const std::unordered_map<std::string, BlendMode> table = {
        {"clear", BlendMode::clear},       {"src", BlendMode::src},
        {"dst", BlendMode::dst},           {"src-over", BlendMode::src_over},
        {"dst-over", BlendMode::dst_over}, {"src-in", BlendMode::src_in},
        {"dst-in", BlendMode::dst_in},     {"src-out", BlendMode::src_out},
        {"dst-out", BlendMode::dst_out},   {"src-atop", BlendMode::src_atop},
        {"dst-atop", BlendMode::dst_atop}, {"xor", BlendMode::xor_},
        {"plus", BlendMode::plus},         {"modulate", BlendMode::modulate},
    };
    none = false;
    auto it = table.find(keyword(text));
    if (it == table.end()) return false;
    none = it->second == BlendMode::src_over;
    mode = it->second;
    return true;
}

bool node_blend_mode(const Node& node, BlendMode& mode) {
    bool none = false;
    BlendMode pd;
    if (porter_duff_from_keyword(node.attr("data-ovra-blend"), pd, none)) {
        if (none) return false;
        mode = pd;
        return true;
    }
    std::string value;
    if (!style_or_attr(node, "mix-blend-mode", value)) return false;
    return blend_mode_from_keyword(value, mode);
}

double node_opacity(const Node& node) {
    std::string value;
    if (!style_or_attr(node, "opacity", value)) return 1;
    return parse_opacity(value, 1);
}

bool node_is_isolated(const Node& node) {
    std::string v = keyword(node.attr("data-ovra-isolate"));
    if (v.empty()) {
        StyleDeclarations decl = parse_style_declarations(node.attr("style"));
        auto it = decl.find("isolation");
        v = it != decl.end() ? keyword(it->second) : std::string();
    }
    if (v.empty()) v = keyword(node.attr("isolation"));
    return truth(v) || v == "isolate";
}

bool node_is_knockout(const Node& node) {
    std::string v = keyword(node.attr("data-ovra-knockout"));
    if (v.empty()) v = keyword(node.attr("data-knockout"));
    return truth(v);
}

bool is_placed_graphic_group(const Node& node) {
    return node.element_kind == ElementKind::g &&
           node.attr("class").find("ovra-idml-graphic") != std::string::npos;
}

bool attr_is_set(const Node& node, const char* name) {
    std::string v = keyword(node.attr(name));
    return !v.empty() && v != "none";
}

bool may_paint_outside_bounds(const Node& node) {
    if (attr_is_set(node, "filter")) return true;
    if (ink_halo(node) > 0) return true;
    for (const char* name : {"marker", "marker-start", "marker-mid", "marker-end"}) {
        if (attr_is_set(node, name)) return true;
    }
    std::string style = node.attr("style");
    return style.find("filter") != std::string::npos || style.find("marker") != std::string::npos;
}

std::string first_image_link(const Node& group) {
    for (const Node& child : group.children) {
        if (child.is_element() && child.element_kind == ElementKind::image) {
            std::string link = child.attr("data-idml-link");
            if (!link.empty()) return link;
        }
    }
    return {};
}

bool Ctx::paint_blend_mode(const Node& node, bool is_fill, BlendMode& mode) const {
    if (blend_mode_from_keyword(node.attr(is_fill ? "data-ovra-fill-blend" : "data-ovra-stroke-blend"),
                                mode)) {
        return true;
    }
    if (overprint_preview && !outline_mode &&
        truth(keyword(node.attr(is_fill ? "data-idml-overprint-fill" : "data-idml-overprint-stroke")))) {
        mode = BlendMode::multiply;
        return true;
    }
    return false;
}

bool Ctx::placed_graphic_greyed_out(const std::string& link) const {
    if (link.empty() || !placed_graphics) return false;
    if (placed_graphics->classify_link(link) == 1) return display.vector == 0;
    return display.raster == 0;
}

bool Ctx::resolve_clip_path(const Node& node, gfx::Path& out) const {
    if (!node.find_attr("clip-path") && node.attr("style").find("clip-path") == std::string::npos) {
        return false;
    }
    const Node& root = document ? document->root : node;
    std::vector<Path> paths;
    std::vector<bool> rules;
    if (!resolve_clip(root, node, Mat3{}, nullptr, &paths, ids, &rules) || paths.empty()) {
        return false;
    }
    // Outlines of one rule are united. Both rules together unite in one step, each outline
    // under its own rule; when that fails the even-odd result is appended to the nonzero one,
    // which keeps its rule.
    double px = pixel_size > 0 ? pixel_size : 1.0;
    bool any_even_odd = false, any_winding = false;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        (i < rules.size() && rules[i] ? any_even_odd : any_winding) = true;
    }
    if (any_even_odd && any_winding && union_mixed_rule_paths(paths, rules, px, out)) return true;
    gfx::Path winding, even_odd;
    union_same_rule_paths(paths, rules, false, px, winding);
    union_same_rule_paths(paths, rules, true, px, even_odd);
    if (winding.empty() && even_odd.empty()) return false;
    if (winding.empty()) {
        out = even_odd;
    } else {
        out = winding;
        if (!even_odd.empty()) out.append(even_odd);
    }
    return !out.empty();
}

bool Ctx::apply_clip_path(const Node& node) {
    gfx::Path path;
    if (!resolve_clip_path(node, path)) return false;
    canvas->save();
    canvas->clip_path(path, true);
    if (stats) ++stats->clips;
    return true;
}

void Ctx::draw_missing_image_box(const Rect& rect) {
    if (!canvas || !(rect.right > rect.left && rect.bottom > rect.top)) return;
    gfx::Paint paint;
    paint.style = gfx::PaintStyle::stroke;
    paint.argb = 0xFF808080u;
    paint.stroke_width = (pixel_size > 0 ? pixel_size : 1.0) / 2;
    gfx::Path box = rect_gfx_path(rect);
    box.move_to(rect.left, rect.top);
    box.line_to(rect.right, rect.bottom);
    box.move_to(rect.right, rect.top);
    box.line_to(rect.left, rect.bottom);
    canvas->draw_path(box, paint);
}

void Ctx::draw_group(const Node& node, const Style& style, const Mat3& matrix, int depth) {
    if (outline_mode && is_placed_graphic_group(node)) {
        draw_frame_outline_box(node, matrix);
        return;
    }
    if (!outline_mode && is_placed_graphic_group(node) &&
        placed_graphic_greyed_out(first_image_link(node))) {
        draw_frame_placeholder(node, matrix);
        return;
    }
    gfx::Canvas& c = *canvas;
    bool filtered = false;
    if (!outline_mode && attr_is_set(node, "filter")) {
        Rect bounds;
        subtree_ink_bounds(node, Mat3{}, bounds, 0, document);
        filtered = apply_filter(node, bounds);
    }
    int before_clip = c.save_count();
    bool clipped = apply_clip_path(node);
    int before_layer = c.save_count();
    double opacity = node_opacity(node);
    if (display.transparency != 0 && !outline_mode && !knockout_punch && opacity < 1) {
        c.save_layer_alpha(std::lround(opacity * 255) / 255.0);
        if (stats) ++stats->opacity_layers;
    } else if (!outline_mode && !knockout_punch && node_is_isolated(node)) {
        c.save_layer(nullptr);
        if (stats) ++stats->opacity_layers;
    }
    MaskRecord mask;
    if (!outline_mode && attr_is_set(node, "mask")) {
        Rect bounds;
        subtree_ink_bounds(node, Mat3{}, bounds, 0, document);
        mask = resolve_mask(*this, node, bounds);
    }
    std::size_t element_children = 0;
    for (const Node& child : node.children) element_children += child.is_element() ? 1 : 0;
    bool knockout = !outline_mode && !pdf_output && !knockout_punch && element_children >= 2 &&
                    node_is_knockout(node);
    if (knockout) {
        c.save_layer(nullptr);
        if (stats) ++stats->opacity_layers;
    }
    for (const Node& child : node.children) {
        if (!child.is_element()) continue;
        if (!knockout) {
            SceneRenderer::draw_node(*this, child, style, matrix, depth);
            continue;
        }
        gfx::Paint punch;
        punch.blend = gfx::BlendMode::dst_out;
        c.save_layer(&punch);
        knockout_punch = true;
        SceneRenderer::draw_node(*this, child, style, matrix, depth);
        knockout_punch = false;
        c.restore();
        gfx::Paint add;
        add.blend = gfx::BlendMode::plus;
        c.save_layer(&add);
        SceneRenderer::draw_node(*this, child, style, matrix, depth);
        c.restore();
        if (stats) stats->opacity_layers += 2;
    }
    if (knockout) c.restore();
    apply_mask(*this, mask);
    c.restore_to_count(before_layer);
    if (clipped) c.restore_to_count(before_clip);
    if (filtered) c.restore();
    if (stats) ++stats->groups;
}

}  // namespace svgscene
