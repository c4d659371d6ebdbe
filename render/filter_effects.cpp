// Filter effects: the filter reference, region, primitive subregions, input wiring, colour
// interpolation and the layer the chain runs on.
#include "render/filter_effects.h"

#include <cmath>
#include <cstdlib>

#include "render/paint_value.h"
#include "render/render_context.h"

namespace svgscene {
namespace {

std::string lower_local(const Node& n) { return lower_ascii(std::string(local_name(n.name))); }

float f32(double v) { return static_cast<float>(v); }

// A rectangle from a float origin and extent, as the chain keeps them.
Rect float_rect(double x, double y, double w, double h) {
    float l = f32(x), t = f32(y);
    return Rect{l, t, static_cast<double>(l + f32(w)), static_cast<double>(t + f32(h))};
}

EffectLength or_percent(EffectLength v, double percent) {
    if (!v.present) v = EffectLength{percent, true, true};
    return v;
}

}  // namespace

EffectLength read_length_attr(const Node& node, std::string_view name) {
    EffectLength out;
    AttrValue v = node.attr_opt(name);
    if (!v.present) return out;
    std::string text = trim_space(std::string(v.value));
    if (text.empty() && v.value.empty()) return out;
    out.present = true;
    out.percent = !text.empty() && text.back() == '%';
    char* end = nullptr;
    double d = std::strtod(text.c_str(), &end);
    out.value = end == text.c_str() ? 0 : d;
    return out;
}

Rect effect_region(const EffectLength& x, const EffectLength& y, const EffectLength& width,
                   const EffectLength& height, bool bbox_units, const Rect& bbox,
                   double reference_width, double reference_height) {
    auto value = [&](const EffectLength& l, double reference) {
        double v = l.percent ? l.value / 100 : l.value;
        return bbox_units ? v : (l.percent ? v * reference : v);
    };
    double vx = value(x, reference_width), vy = value(y, reference_height);
    double vw = value(width, reference_width), vh = value(height, reference_height);
    if (!bbox_units) return float_rect(vx, vy, vw, vh);
    bool inverted = bbox.left > bbox.right || bbox.top > bbox.bottom;
    double bw = inverted ? 0 : bbox.right - bbox.left, bh = inverted ? 0 : bbox.bottom - bbox.top;
    return float_rect(bbox.left + vx * bw, bbox.top + vy * bh, vw * bw, vh * bh);
}

Rect filter_region(const Node& filter, const Rect& bbox, double reference_width,
                   double reference_height) {
    bool bbox_units = keyword(filter.attr("filterUnits")) != "userspaceonuse";
    return effect_region(or_percent(read_length_attr(filter, "x"), -10),
                         or_percent(read_length_attr(filter, "y"), -10),
                         or_percent(read_length_attr(filter, "width"), 120),
                         or_percent(read_length_attr(filter, "height"), 120), bbox_units, bbox,
                         reference_width, reference_height);
}

std::vector<FilterInput> primitive_inputs(const Node& primitive) {
    std::string name = lower_local(primitive);
    std::vector<FilterInput> out;
    if (name == "femerge") {
        for (const Node& child : primitive.children) {
            if (child.is_element() && lower_local(child) == "femergenode") {
                out.push_back(parse_filter_input(child.attr("in")));
            }
        }
    } else if (name == "fecomposite" || name == "feblend" || name == "fedisplacementmap") {
        out.push_back(parse_filter_input(primitive.attr("in")));
        out.push_back(parse_filter_input(primitive.attr("in2")));
    } else if (name != "feflood" && name != "feimage" && name != "fetile" &&
               name != "feturbulence") {
        out.push_back(parse_filter_input(primitive.attr("in")));
    }
    return out;
}

FilterInput parse_filter_input(const std::string& text) {
    std::string t = trim_space(text);
    static const std::pair<const char*, FilterInputKind> kKinds[] = {
        {"SourceGraphic", FilterInputKind::source_graphic},
        {"SourceAlpha", FilterInputKind::source_alpha},
        {"BackgroundImage", FilterInputKind::background_image},
        {"BackgroundAlpha", FilterInputKind::background_alpha},
        {"FillPaint", FilterInputKind::fill_paint},
        {"StrokePaint", FilterInputKind::stroke_paint},
    };
    if (t.empty()) return {};
    for (const auto& [word, kind] : kKinds) {
        if (t == word) return {kind, ""};
    }
    return {FilterInputKind::named, t};
}

std::pair<gfx::FilterRef, FilterColorSpace> resolve_filter_input(const FilterInput& input,
                                                                 const FilterBuild& build) {
    switch (input.kind) {
        case FilterInputKind::none:
            if (build.has_previous) return {build.previous.filter, build.previous.space};
            return {nullptr, FilterColorSpace::srgb};
        case FilterInputKind::source_alpha: {
            auto f = std::make_shared<gfx::ImageFilter>();
            f->op = gfx::FilterOp::color_matrix;
            f->inputs = {nullptr};
            f->matrix[18] = 1;  // red, green and blue to 0, alpha kept
            return {f, FilterColorSpace::srgb};
        }
        case FilterInputKind::named: {
            auto it = build.results.find(input.name);
            if (it != build.results.end()) return {it->second.filter, it->second.space};
            return {nullptr, FilterColorSpace::srgb};
        }
        default: return {nullptr, FilterColorSpace::srgb};
    }
}

gfx::FilterRef convert_filter_space(gfx::FilterRef filter, FilterColorSpace from,
                                    FilterColorSpace to) {
    if (from == to) return filter;
    return gfx::filter_node(to == FilterColorSpace::linear_rgb ? gfx::FilterOp::to_linear
                                                               : gfx::FilterOp::to_srgb,
                            {std::move(filter)}, nullptr);
}

gfx::FilterRef resolve_filter_input_in(const FilterInput& input, FilterColorSpace space,
                                       const FilterBuild& build) {
    auto [filter, from] = resolve_filter_input(input, build);
    return convert_filter_space(std::move(filter), from, space);
}

Rect filter_input_subregion(const FilterInput& input, const FilterBuild& build) {
    if (input.kind == FilterInputKind::named) {
        auto it = build.results.find(input.name);
        return it != build.results.end() ? it->second.subregion : build.region;
    }
    if (input.kind == FilterInputKind::none && build.has_previous) return build.previous.subregion;
    return build.region;
}

Rect primitive_subregion(const Node& primitive, const FilterBuild& build) {
    std::vector<FilterInput> inputs = primitive_inputs(primitive);
    bool use_region = inputs.empty();
    for (const FilterInput& in : inputs) {
        bool chained = in.kind == FilterInputKind::named ||
                       (in.kind == FilterInputKind::none && build.has_previous &&
                        build.previous.filter);
        if (!chained) use_region = true;
    }
    Rect def = build.region;
    if (!use_region) {
        def = Rect{};
        bool first = true;
        for (const FilterInput& in : inputs) {
            Rect r = filter_input_subregion(in, build);
            if (first) {
                def = r;
                first = false;
            } else if (!r.is_empty()) {
                if (def.is_empty()) {
                    def = r;
                } else {
                    def.unite(r);
                }
            }
        }
    }
    EffectLength x = read_length_attr(primitive, "x"), y = read_length_attr(primitive, "y");
    EffectLength w = read_length_attr(primitive, "width"), h = read_length_attr(primitive, "height");
    auto convert = [&](const EffectLength& v, bool horizontal, bool extent) {
        // One coordinate through effect_region: origin 0, the other values absent.
        EffectLength zero;
        Rect r = horizontal ? effect_region(extent ? zero : v, zero, extent ? v : zero, zero,
                                            build.primitive_units_bbox, build.bbox,
                                            build.reference_width, build.reference_height)
                            : effect_region(zero, extent ? zero : v, zero, extent ? v : zero,
                                            build.primitive_units_bbox, build.bbox,
                                            build.reference_width, build.reference_height);
        if (horizontal) return extent ? r.right - r.left : r.left;
        return extent ? r.bottom - r.top : r.top;
    };
    double left = x.present ? convert(x, true, false) : def.left;
    double top = y.present ? convert(y, false, false) : def.top;
    double width = w.present ? convert(w, true, true) : def.right - def.left;
    double height = h.present ? convert(h, false, true) : def.bottom - def.top;
    return float_rect(left, top, width, height);
}

FilterColorSpace filter_color_space(const Node& primitive, const Node& filter) {
    for (const Node* n : {&primitive, &filter}) {
        std::string value;
        StyleDeclarations decls = parse_style_declarations(n->attr("style"));
        auto it = decls.find("color-interpolation-filters");
        value = it != decls.end() ? it->second : n->attr("color-interpolation-filters");
        value = keyword(value);
        if (value == "srgb" || value == "auto") return FilterColorSpace::srgb;
        if (value == "linearrgb") return FilterColorSpace::linear_rgb;
    }
    return FilterColorSpace::linear_rgb;
}

gfx::FilterRef build_filter_chain(const Node& filter, const Rect& bbox, double reference_width,
                                  double reference_height, bool& unknown, bool fast_blur) {
    FilterBuild build;
    build.bbox = bbox;
    build.reference_width = reference_width;
    build.reference_height = reference_height;
    build.fast_blur = fast_blur;
    build.primitive_units_bbox = keyword(filter.attr("primitiveUnits")) == "objectboundingbox";
    build.region = filter_region(filter, bbox, reference_width, reference_height);
    ShaderEffectParams effect = read_shader_effect(filter);
    if (effect.unknown_name) unknown = true;
    bool any = false;
    for (const Node& child : filter.children) {
        if (!child.is_element()) continue;
        std::string name = lower_local(child);
        if (name.rfind("fe", 0) != 0) continue;
        any = true;
        Rect subregion = primitive_subregion(child, build);
        FilterColorSpace space = filter_color_space(child, filter);
        gfx::FilterRef f = build_filter_primitive(child, space, subregion, build, unknown);
        FilterResult result{f, subregion, space};
        std::string result_name = child.attr("result");
        if (!result_name.empty()) build.results[result_name] = result;
        build.previous = result;
        build.has_previous = true;
    }
    if (!any) {
        if (effect.kind == 0) return nullptr;
        return apply_shader_effect(effect, nullptr);
    }
    gfx::FilterRef last = build.previous.filter;
    if (build.previous.space == FilterColorSpace::linear_rgb) {
        last = convert_filter_space(std::move(last), FilterColorSpace::linear_rgb,
                                    FilterColorSpace::srgb);
    }
    return apply_shader_effect(effect, std::move(last));
}

bool Ctx::apply_filter(const Node& node, const Rect& local_bounds) {
    if (display.transparency < 1) return false;
    std::string value = trim_space(node.attr("filter"));
    if (value.empty() || lower_ascii(value) == "none") return false;
    PaintValue paint = parse_paint(value);
    const Node* filter = paint.reference.empty() ? nullptr : node_by_id(paint.reference);
    if (!filter || !filter->is_element() || lower_ascii(std::string(local_name(filter->name))) != "filter") {
        if (stats) stats->note("filter-unresolved");
        return false;
    }
    if (display.transparency < 3) {
        for (const Node& child : filter->children) {
            if (!child.is_element()) continue;
            std::string name = lower_ascii(std::string(local_name(child.name)));
            if (name == "fediffuselighting" || name == "fespecularlighting" ||
                name == "feturbulence" || name == "fedisplacementmap" ||
                name == "feconvolvematrix") {
                return false;
            }
        }
    }
    bool unknown = false;
    gfx::FilterRef chain = build_filter_chain(*filter, local_bounds, viewport_width,
                                              viewport_height, unknown,
                                              display.transparency == 1);
    if (unknown && stats) stats->note("filter-primitive");
    if (!chain) return false;
    // The layer covers the filter region and whatever a primitive's own subregion adds.
    Rect region = filter_region(*filter, local_bounds, viewport_width, viewport_height);
    gfx::Rect layer_region{region.left, region.top, region.right, region.bottom};
    if (chain->cropped && !chain->crop.is_empty()) layer_region.unite(chain->crop);
    canvas->save_filter_layer(chain, layer_region);
    if (stats) ++stats->filters;
    return true;
}

}  // namespace svgscene
