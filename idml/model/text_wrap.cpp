// Text-wrap preferences: booleans count only as the exact text "true", offsets only as whole
// numbers; anything else reads as the default, so a damaged preference reads as no wrap.
#include "idml/model/text_wrap.h"

#include <cmath>

#include "idml/model/doc_model.h"

namespace idml {
namespace {

EffectiveElement merged_wrap(const PageItemModel& item) {
    if (!item.model || !item.node()) return {};
    return effective_item_element(*item.model, item, "TextWrapPreference", "");
}

TextWrapPref read_pref(const EffectiveElement& merged) {
    TextWrapPref pref;
    const svgscene::Node* e = node_or_null(merged);
    if (!e) return pref;
    pref.present = true;
    pref.mode = e->attr("TextWrapMode");
    pref.side = e->attr("TextWrapSide");
    pref.inverse = e->attr("Inverse") == "true";
    pref.apply_to_master_page_only = e->attr("ApplyToMasterPageOnly") == "true";
    if (const svgscene::Node* offset = find_child(find_child(e, "Properties"), "TextWrapOffset")) {
        auto read = [&](const char* name, double& out) {
            double v = 0;
            if (parse_number(offset->attr(name), v)) out = v;
        };
        read("Top", pref.offset_top);
        read("Left", pref.offset_left);
        read("Bottom", pref.offset_bottom);
        read("Right", pref.offset_right);
    }
    if (const svgscene::Node* contour = find_child(e, "ContourOption")) {
        pref.has_contour_option = true;
        pref.contour_type = contour->attr("ContourType");
        pref.contour_path_name = contour->attr("ContourPathName");
        pref.include_inside_edges = contour->attr("IncludeInsideEdges") == "true";
    }
    return pref;
}

}  // namespace

TextWrapPref PageItemModel::text_wrap_pref() const { return read_pref(merged_wrap(*this)); }

EffectiveElement effective_text_wrap(const PageItemModel& item) {
    EffectiveElement own = merged_wrap(item);
    if (read_pref(own).active()) return own;
    const PageItemModel graphic = item.first_child_item();
    if (graphic.resolves()) {
        EffectiveElement placed = merged_wrap(graphic);
        if (read_pref(placed).active()) return placed;
    }
    return own;
}

double contour_option_number(const PageItemModel& item, const std::string& name, double fallback) {
    const EffectiveElement merged = effective_text_wrap(item);
    const svgscene::Node* contour = find_child(node_or_null(merged), "ContourOption");
    double v = 0;
    if (contour && parse_number(contour->attr(name), v)) return v;
    return fallback;
}

std::pair<double, double> stroke_extents(const PageItemModel& item) {
    if (!item.model || !item.node()) return {0, 0};
    DocModel& model = *item.model;
    double weight = 0;
    const ResolvedAttr w = resolve_item_attr(model, item, "StrokeWeight");
    if (!w.found || !parse_number(w.value, weight) || !(weight > 0) || !std::isfinite(weight))
        return {0, 0};
    const ResolvedAttr colour = resolve_item_attr(model, item, "StrokeColor");
    if (!colour.found || colour.value.empty() || colour.value == "Swatch/None") return {0, 0};
    const std::string alignment = resolve_item_attr(model, item, "StrokeAlignment").value;
    if (alignment == "OutsideAlignment") return {weight, 0};
    if (alignment == "InsideAlignment") return {0, weight};
    return {weight / 2, weight / 2};
}

}  // namespace idml
