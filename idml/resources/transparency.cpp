// Effective blending settings of page items and the blend-mode names.
#include "idml/resources/transparency.h"

#include <algorithm>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/model/object_style_cascade.h"
#include "idml/resources/swatch_lookup.h"

namespace idml {
namespace {

struct BlendRow {
    const char* idml;
    const char* css;
};

constexpr BlendRow kBlendModes[16] = {
    {"Normal", "normal"},         {"Multiply", "multiply"},     {"Screen", "screen"},
    {"Overlay", "overlay"},       {"SoftLight", "soft-light"},  {"HardLight", "hard-light"},
    {"ColorDodge", "color-dodge"}, {"ColorBurn", "color-burn"}, {"Darken", "darken"},
    {"Lighten", "lighten"},       {"Difference", "difference"}, {"Exclusion", "exclusion"},
    {"Hue", "hue"},               {"Saturation", "saturation"}, {"Color", "color"},
    {"Luminosity", "luminosity"},
};

const char* style_category_name(std::int32_t category) {
    switch (category) {
        case kTransparencyStroke: return "ObjectStyleStrokeEffectsCategorySettings";
        case kTransparencyFill: return "ObjectStyleFillEffectsCategorySettings";
        case kTransparencyContent: return "ObjectStyleContentEffectsCategorySettings";
        default: return "ObjectStyleObjectEffectsCategorySettings";
    }
}

const svgscene::Node* first_element_named(const svgscene::Node& node, const std::string& name) {
    for (const svgscene::Node& child : node.children)
        if (child.is_element() && resource_local_name(child) == name) return &child;
    return nullptr;
}

}  // namespace

BlendingSettings read_item_blending(DocModel& model, const PageItemModel& item,
                                    std::int32_t category) {
    BlendingSettings out;
    const svgscene::Node* node = item.node();
    if (!node) return out;
    if (const svgscene::Node* own = find_blending_setting(*node, category))
        read_blending_setting(*own, 1, node->attr("Self"), out);
    const std::string style = effective_object_style(model, item);
    if (style.empty()) return out;
    for (const std::string& self : object_style_chain(model, style)) {
        const svgscene::Node* element = find_resource_element(model, self);
        if (!element) break;
        if (!style_enables_transparency(*element, category)) continue;
        if (const svgscene::Node* setting = find_blending_setting(*element, category))
            read_blending_setting(*setting, 2, self, out);
    }
    return out;
}

void read_blending_setting(const svgscene::Node& setting, std::int32_t source,
                           const std::string& source_self, BlendingSettings& into) {
    if (!into.opacity_set) {
        const svgscene::AttrValue v = setting.attr_opt("Opacity");
        double opacity = 0;
        if (v.present && parse_number(v.value, opacity)) {
            into.opacity = std::clamp(opacity, 0.0, 100.0);
            into.opacity_set = true;
        }
    }
    if (!into.blend_mode_set) {
        const std::string mode = setting.attr("BlendMode");
        if (!mode.empty()) {
            into.blend_mode = mode;
            into.blend_mode_set = true;
        }
    }
    read_bool_once(setting, "KnockoutGroup", into.knockout_group, into.knockout_set);
    read_bool_once(setting, "IsolateBlending", into.isolate_blending, into.isolate_set);
    if (into.source == 0 &&
        (into.opacity_set || into.blend_mode_set || into.knockout_set || into.isolate_set)) {
        into.source = source;
        into.source_self = source_self;
    }
}

void read_bool_once(const svgscene::Node& node, const char* name, bool& value, bool& set) {
    if (set) return;
    const svgscene::AttrValue v = node.attr_opt(name);
    if (!v.present) return;
    value = v.value == "true";
    set = true;
}

const svgscene::Node* find_blending_setting(const svgscene::Node& owner, std::int32_t category) {
    const std::string name = transparency_setting_name(category);
    for (const svgscene::Node& child : owner.children) {
        if (!child.is_element() || resource_local_name(child) != name) continue;
        if (const svgscene::Node* found = first_element_named(child, "BlendingSetting"))
            return found;
    }
    return nullptr;
}

bool style_enables_transparency(const svgscene::Node& style, std::int32_t category) {
    const svgscene::Node* settings = first_element_named(style, style_category_name(category));
    if (!settings) return true;
    const svgscene::AttrValue v = settings->attr_opt("EnableTransparency");
    return !v.present || v.value != "false";
}

std::string css_blend_mode(const std::string& idml_name) {
    if (idml_name == "Normal") return {};
    return css_blend_mode_keyword(idml_name);
}

std::string css_blend_mode_keyword(const std::string& idml_name) {
    for (const BlendRow& row : kBlendModes)
        if (idml_name == row.idml) return row.css;
    return {};
}

std::string blend_mode_from_css(const std::string& keyword) {
    if (keyword.empty()) return "Normal";
    for (const BlendRow& row : kBlendModes)
        if (keyword == row.css) return row.idml;
    return {};
}

const char* transparency_setting_name(std::int32_t category) {
    switch (category) {
        case kTransparencyStroke: return "StrokeTransparencySetting";
        case kTransparencyFill: return "FillTransparencySetting";
        case kTransparencyContent: return "ContentTransparencySetting";
        default: return "TransparencySetting";
    }
}

std::optional<std::int32_t> transparency_category_from_keyword(const std::string& keyword) {
    if (keyword == "object") return kTransparencyObject;
    if (keyword == "stroke") return kTransparencyStroke;
    if (keyword == "fill") return kTransparencyFill;
    if (keyword == "content") return kTransparencyContent;
    return std::nullopt;
}

}  // namespace idml
