#include "projection/items/resource_inputs.h"

#include <cmath>

#include "idml/model/item_geometry.h"
#include "idml/model/object_style_cascade.h"

namespace idml::proxy {

std::string sanitize_id(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!keep) c = '_';
    }
    return out;
}

namespace {

struct NamedColor {
    const char* name;
    std::uint8_t r, g, b;
};

constexpr NamedColor kUiColors[] = {
    {"LightBlue", 127, 191, 229}, {"Red", 237, 28, 36},       {"Green", 0, 166, 81},
    {"Blue", 0, 84, 166},         {"Yellow", 255, 203, 8},    {"Magenta", 236, 0, 140},
    {"Cyan", 0, 174, 239},        {"Gray", 128, 128, 128},    {"Black", 0, 0, 0},
    {"Orange", 247, 148, 30},     {"DarkGreen", 0, 105, 60},  {"Teal", 0, 132, 126},
    {"Tan", 201, 169, 120},       {"Brown", 123, 82, 51},     {"Violet", 133, 96, 168},
    {"Gold", 201, 153, 43},       {"DarkBlue", 27, 20, 100},  {"Pink", 244, 154, 193},
    {"Lavender", 168, 155, 200},  {"BrickRed", 158, 43, 37},  {"OliveGreen", 122, 139, 60},
    {"Peach", 247, 188, 143},     {"Burgundy", 109, 34, 49},  {"GrassGreen", 92, 184, 92},
    {"Ochre", 191, 139, 46},      {"Purple", 101, 45, 144},   {"LightGray", 198, 198, 198},
    {"Charcoal", 65, 64, 66},     {"GridBlue", 77, 144, 208}, {"GridOrange", 224, 138, 60},
    {"Fiesta", 221, 75, 57},      {"LightOlive", 181, 189, 104}, {"Lipstick", 200, 57, 125},
    {"CuteTeal", 75, 177, 168},   {"Sulphur", 215, 208, 42},  {"GridGreen", 102, 164, 74},
    {"White", 255, 255, 255},
};

std::uint8_t channel(double v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(std::lround(v));
}

// Three numbers (ListItem children, or blank-separated text) as a colour.
bool three_numbers(const svgscene::Node& element, std::uint8_t& r, std::uint8_t& g,
                   std::uint8_t& b) {
    std::vector<double> values;
    for (const svgscene::Node& child : element.children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "ListItem") continue;
        double v = 0;
        if (!parse_number(child.child_text(), v)) return false;
        values.push_back(v);
    }
    if (values.empty() && !parse_number_list(element.child_text(), values)) return false;
    if (values.size() != 3) return false;
    r = channel(values[0]);
    g = channel(values[1]);
    b = channel(values[2]);
    return true;
}

UiColor color_from_text(const std::string& text) {
    UiColor out;
    out.present = true;
    std::vector<double> values;
    if (ui_color_rgb(text, out.r, out.g, out.b)) {
        out.readable = true;
    } else if (parse_number_list(text, values) && values.size() == 3) {
        out.r = channel(values[0]);
        out.g = channel(values[1]);
        out.b = channel(values[2]);
        out.readable = true;
    }
    return out;
}

}  // namespace

bool ui_color_rgb(const std::string& name, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) {
    for (const NamedColor& c : kUiColors) {
        if (name == c.name) {
            r = c.r;
            g = c.g;
            b = c.b;
            return true;
        }
    }
    return false;
}

UiColor ui_color_property(const svgscene::Node* element, const std::string& name) {
    UiColor out;
    if (!element) return out;
    if (const svgscene::Node* props = find_child(element, "Properties")) {
        if (const svgscene::Node* prop = find_child(props, name)) {
            out.present = true;
            if (prop->attr("type") == "list") {
                out.readable = three_numbers(*prop, out.r, out.g, out.b);
                return out;
            }
            return color_from_text(prop->child_text());
        }
    }
    const svgscene::AttrValue attr = element->attr_opt(name);
    if (attr.present) return color_from_text(attr.value);
    return out;
}

std::string css_blend_mode(const std::string& idml_name) {
    static const std::pair<const char*, const char*> kModes[] = {
        {"Multiply", "multiply"},       {"Screen", "screen"},         {"Overlay", "overlay"},
        {"SoftLight", "soft-light"},    {"HardLight", "hard-light"},  {"ColorDodge", "color-dodge"},
        {"ColorBurn", "color-burn"},    {"Darken", "darken"},         {"Lighten", "lighten"},
        {"Difference", "difference"},   {"Exclusion", "exclusion"},   {"Hue", "hue"},
        {"Saturation", "saturation"},   {"Color", "color"},           {"Luminosity", "luminosity"},
    };
    for (const auto& [idml, css] : kModes)
        if (idml_name == idml) return css;
    return {};
}

PartTransparency read_part_transparency(DocModel& model, const PageItemModel& item,
                                        std::int32_t part) {
    static const char* kElements[] = {"TransparencySetting", "StrokeTransparencySetting",
                                      "FillTransparencySetting", "ContentTransparencySetting"};
    PartTransparency out;
    if (part < 0 || part > 3) return out;
    const EffectiveElement merged = effective_item_element(model, item, kElements[part], "");
    if (!merged.present) return out;
    const svgscene::Node* blending = find_child(&merged.element, "BlendingSetting");
    if (!blending) return out;
    double opacity = 0;
    if (parse_number(blending->attr("Opacity"), opacity)) out.opacity = opacity;
    const std::string mode = blending->attr("BlendMode");
    if (!mode.empty()) out.blend_mode = mode;
    out.knockout_group = blending->attr("KnockoutGroup") == "true";
    out.isolate_blending = blending->attr("IsolateBlending") == "true";
    out.source = merged.source;
    out.source_self = merged.source_name;
    return out;
}

}  // namespace idml::proxy
