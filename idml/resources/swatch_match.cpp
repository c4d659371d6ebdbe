// Swatch matching and the Color element text.
#include "idml/resources/swatch_match.h"

#include <cmath>
#include <cstdio>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/package/new_document/new_document_element_text.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/swatch_colour.h"

namespace idml {

namespace {

bool is_named(const svgscene::Node& c) {
    const std::string name = c.attr("Name");
    return !name.empty() && name != "$ID/";
}

// The wanted values against ColorValue, both rounded half away from zero.
bool same_rounded_values(const svgscene::Node& c, const std::vector<double>& wanted) {
    std::vector<double> have;
    if (!parse_number_list(c.attr("ColorValue"), have) || have.size() != wanted.size()) {
        return false;
    }
    for (std::size_t i = 0; i < have.size(); ++i) {
        if (std::round(have[i]) != std::round(wanted[i])) return false;
    }
    return true;
}

const svgscene::Node* graphic_root(DocModel& model) {
    const std::int32_t part = model.graphic_part();
    if (part < 0) return nullptr;
    return model.part_root_element(part);
}

template <typename Fn>
std::string first_color(DocModel& model, const std::string& space,
                        const std::vector<double>& values, Fn&& accept) {
    if (values.empty()) return {};
    const svgscene::Node* root = graphic_root(model);
    if (root == nullptr) return {};
    for (const svgscene::Node& c : root->children) {
        if (!c.is_element() || svgscene::local_name(c.name) != "Color") continue;
        const std::string self = c.attr("Self");
        if (self.empty() || c.attr("Space") != space) continue;
        if (!accept(c) || !same_rounded_values(c, values)) continue;
        return self;
    }
    return {};
}

int channel_of(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    return r < 0 ? 0 : r > 255 ? 255 : static_cast<int>(r);
}

}  // namespace

std::string color_element_xml(const std::string& self, const std::string& name, bool visible,
                              const std::string& space, const std::string& color_value,
                              const std::string& model) {
    const TemplateAttrs attrs = {
        {"Self", self},
        {"Model", model},
        {"Space", space},
        {"ColorValue", color_value},
        {"ColorOverride", "Normal"},
        {"ConvertToHsb", "false"},
        {"AlternateSpace", "NoAlternateColor"},
        {"AlternateColorValue", ""},
        {"Name", name},
        {"ColorEditable", "true"},
        {"ColorRemovable", "true"},
        {"Visible", visible ? "true" : "false"},
        {"SwatchCreatorID", "7937"},
        {"SwatchColorGroupReference", "n"},
    };
    return "<Color" + template_attrs_text(attrs) + " />";
}

std::string color_component_text(double value, bool integer) {
    if (std::isnan(value)) value = 0;
    value = value < 0 ? 0 : value > 100 ? 100 : value;
    if (integer) return std::to_string(static_cast<long long>(std::round(value)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    const std::size_t point = text.find('.');
    if (point != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

std::string default_gradient_swatch_name() { return "New Gradient Swatch"; }

std::string tint_swatch_name(const std::string& base_name, double percent, bool bracketed) {
    std::string out = bracketed ? "[" + base_name + "]" : base_name;
    return out + " " + format_number_g(percent) + "%";
}

std::string find_color_by_rgb(DocModel& model, const std::string& hex) {
    int r = 0, g = 0, b = 0;
    if (!parse_hex_rgb(hex, r, g, b)) return {};
    const svgscene::Node* root = graphic_root(model);
    if (root == nullptr) return {};
    std::string fallback;
    for (const svgscene::Node& c : root->children) {
        if (!c.is_element() || svgscene::local_name(c.name) != "Color") continue;
        const std::string self = c.attr("Self");
        if (self.empty()) continue;
        if (c.attr("Space") == "RGB") {
            std::vector<double> values;
            if (parse_number_list(c.attr("ColorValue"), values) && values.size() >= 3 &&
                channel_of(values[0]) == r && channel_of(values[1]) == g &&
                channel_of(values[2]) == b) {
                return self;
            }
            continue;
        }
        if (!fallback.empty()) continue;
        std::string shown;
        bool none = false;
        int sr = 0, sg = 0, sb = 0;
        if (swatch_rgb(model, self, 1, shown, none) && !none &&
            parse_hex_rgb(shown, sr, sg, sb) && sr == r && sg == g && sb == b) {
            fallback = self;
        }
    }
    return fallback;
}

std::string find_named_color(DocModel& model, const std::string& space,
                             const std::vector<double>& values) {
    return first_color(model, space, values, [](const svgscene::Node& c) {
        return is_named(c) && c.attr("Visible") != "false";
    });
}

std::string find_unnamed_color(DocModel& model, const std::string& space,
                               const std::vector<double>& values) {
    return first_color(model, space, values, [](const svgscene::Node& c) {
        if (is_named(c) && c.attr("Visible") != "false") return false;
        const std::string override_kind = c.attr("ColorOverride");
        return override_kind.empty() || override_kind == "Normal";
    });
}

std::string find_gradient(DocModel& model, const proxy::GradientSpec& spec) {
    if (spec.stops.empty()) return {};
    const svgscene::Node* root = graphic_root(model);
    if (root == nullptr) return {};
    // Read the Selfs first: reading a gradient may refresh the model's caches.
    std::vector<std::string> selfs;
    for (const svgscene::Node& g : root->children) {
        if (!g.is_element() || svgscene::local_name(g.name) != "Gradient") continue;
        std::string self = g.attr("Self");
        if (!self.empty()) selfs.push_back(std::move(self));
    }
    for (const std::string& self : selfs) {
        proxy::GradientSpec have;
        if (read_gradient(model, self, have) && same_gradient(have, spec)) return self;
    }
    return {};
}

std::string color_key(const svgscene::Node& color) {
    return color.attr("Space") + "|" + color.attr("Model") + "|" + color.attr("ColorValue");
}

}  // namespace idml
