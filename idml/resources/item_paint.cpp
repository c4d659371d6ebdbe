// Reading the effective paint, tint and overprint of a page item's fill or stroke.
#include "idml/resources/item_paint.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/object_style_cascade.h"
#include "idml/resources/gradient_svg.h"
#include "idml/resources/gradient_swatch.h"
#include "idml/resources/swatch_colour.h"
#include "idml/resources/swatch_lookup.h"

namespace idml {
namespace {

std::string slot_attr(bool stroke, const char* fill_name, const char* stroke_name) {
    return stroke ? stroke_name : fill_name;
}

double number_or(const std::string& text, double fallback) {
    double v = fallback;
    return parse_number(text, v) ? v : fallback;
}

double item_number(DocModel& model, const PageItemModel& item, const std::string& name) {
    return number_or(item_attr_value(model, item, name), 0);
}

std::string gradient_definition(DocModel& model, const PageItemModel& item,
                                const svgscene::Node& gradient, bool stroke,
                                const std::string& id) {
    const bool radial = gradient.attr("Type") == "Radial";
    const std::vector<SvgGradientStop> stops = gradient_svg_stops(model, gradient);
    GradientGeometry g;
    std::vector<double> start;
    (void)parse_number_list(
        item_attr_value(model, item, slot_attr(stroke, "GradientFillStart", "GradientStrokeStart")),
        start);
    if (start.size() >= 2) {
        g.start_x = start[0];
        g.start_y = start[1];
    }
    g.length = item_number(model, item, slot_attr(stroke, "GradientFillLength", "GradientStrokeLength"));
    g.angle = item_number(model, item, slot_attr(stroke, "GradientFillAngle", "GradientStrokeAngle"));
    g.hilite_length = item_number(
        model, item, slot_attr(stroke, "GradientFillHiliteLength", "GradientStrokeHiliteLength"));
    g.hilite_angle = item_number(
        model, item, slot_attr(stroke, "GradientFillHiliteAngle", "GradientStrokeHiliteAngle"));
    if (!(g.length > 0)) {
        const Rect bounds = subpaths_bounds(item.path_geometry());
        default_gradient_geometry(bounds, radial, g.angle, g.start_x, g.start_y, g.length);
    }
    return gradient_definition_svg(id, radial, g.start_x, g.start_y, g.length, g.angle,
                                   g.hilite_length, g.hilite_angle, stops);
}

}  // namespace

const char* paint_slot_name(bool stroke) { return stroke ? "stroke" : "fill"; }

std::string item_gradient_id(const std::string& item_self, bool stroke) {
    return "idmlgrad_" + sanitize_id(item_self) + "_" + paint_slot_name(stroke);
}

std::string item_attr_value(DocModel& model, const PageItemModel& item, const std::string& name) {
    const ResolvedAttr r = resolve_item_attr(model, item, name);
    return r.found ? r.value : std::string();
}

ItemPaint read_item_paint(DocModel& model, const PageItemModel& item, bool stroke,
                          GradientDefinitions& definitions) {
    ItemPaint out;
    const ResolvedAttr colour =
        resolve_item_attr(model, item, slot_attr(stroke, "FillColor", "StrokeColor"));
    out.swatch = colour.value;
    out.swatch_source = colour.source;
    if (!colour.found || colour.value.empty()) {
        out.paint = "none";
        out.none = true;
        return out;
    }
    const svgscene::Node* swatch = find_resource_element(model, colour.value);
    if (!swatch) {
        out.paint = "#000000";
        out.fallback = true;
        return out;
    }
    if (resource_local_name(*swatch) == "Gradient") {
        const std::string id = item_gradient_id(item.attr("Self"), stroke);
        out.paint = "url(#" + id + ")";
        out.gradient = true;
        const bool listed = std::any_of(definitions.begin(), definitions.end(),
                                        [&](const auto& d) { return d.first == id; });
        if (!listed)
            definitions.emplace_back(id, gradient_definition(model, item, *swatch, stroke, id));
        return out;
    }
    out.tint = read_item_tint(model, item, stroke, &out.tint_source);
    const double factor =
        (std::isnan(out.tint) || out.tint < 0 || out.tint > 100) ? 1 : out.tint / 100;
    std::string hex;
    bool none = false;
    if (!swatch_rgb(model, colour.value, factor, hex, none)) {
        out.paint = "#000000";
        out.fallback = true;
    } else if (none) {
        out.paint = "none";
        out.none = true;
    } else {
        out.paint = hex;
    }
    return out;
}

double read_item_tint(DocModel& model, const PageItemModel& item, bool stroke,
                      std::int32_t* source) {
    const ResolvedAttr r = resolve_item_attr(model, item, slot_attr(stroke, "FillTint", "StrokeTint"));
    if (source) *source = r.source;
    return r.found ? number_or(r.value, -1) : -1;
}

bool read_item_overprint(DocModel& model, const PageItemModel& item, bool stroke,
                         std::int32_t* source) {
    const ResolvedAttr r =
        resolve_item_attr(model, item, slot_attr(stroke, "OverprintFill", "OverprintStroke"));
    if (source) *source = r.source;
    return r.found && r.value == "true";
}

}  // namespace idml
