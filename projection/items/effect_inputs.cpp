#include "projection/items/effect_inputs.h"

#include <algorithm>

#include "idml/model/object_style_cascade.h"

namespace idml::proxy {

std::array<EffectPart, 4> effective_transparency(DocModel&, const PageItemModel&) { return {}; }

bool has_transparency_effects(const std::array<EffectPart, 4>& parts) {
    return std::any_of(parts.begin(), parts.end(), [](const EffectPart& p) { return p.any; });
}

void apply_global_light(std::array<EffectPart, 4>&, double, double) {}

EffectMarkup effects_to_svg_filter(DocModel&, const EffectPart&, const Rect&, const std::string&, const Rect&,
                                   const Mat2x3&, const Rect&) {
    return {};
}

Rect stroke_inclusive_bounds(DocModel& model, const PageItemModel& item, const PathGeometry& path) {
    const Rect bounds = subpaths_bounds(path);
    double weight = 0, miter = 4;
    if (!parse_number(resolve_item_attr(model, item, "StrokeWeight").value, weight) || !(weight > 0)) return bounds;
    if (!parse_number(resolve_item_attr(model, item, "MiterLimit").value, miter)) miter = 4;
    const double grow = (std::max(miter, 1.0) + 1) * weight;
    return rect_inflate(bounds, grow, grow);
}

std::array<EffectMarkup, 4> item_effects(DocModel& model, const PageItemModel& item, const std::string& id_base,
                                         const PathGeometry& geometry) {
    std::array<EffectPart, 4> parts = effective_transparency(model, item);
    if (!has_transparency_effects(parts)) return {};
    const Mat2x3 m = item.item_transform().matrix;
    const Rect local = subpaths_bounds(geometry);
    const Rect parent = transformed_bounds(m, local);
    const Rect stroke_local = stroke_inclusive_bounds(model, item, geometry);
    const Rect stroke_parent = transformed_bounds(m, stroke_local);
    // The parts in the writer's order: object, fill, stroke, content (effect parts are object,
    // stroke, fill, content).
    return {effects_to_svg_filter(model, parts[0], parent, id_base + "_o", local, m, stroke_parent),
            effects_to_svg_filter(model, parts[2], local, id_base + "_f", local, Mat2x3{}, stroke_local),
            effects_to_svg_filter(model, parts[1], local, id_base + "_s", local, Mat2x3{}, stroke_local),
            effects_to_svg_filter(model, parts[3], parent, id_base + "_c", local, m, stroke_parent)};
}

}  // namespace idml::proxy
