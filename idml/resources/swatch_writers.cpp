// Swatch element writers and the global-colour label.
#include "idml/resources/swatch_writers.h"

#include <cmath>

#include "idml/package/new_document/new_document_element_text.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/xml_text.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/swatch_match.h"

namespace idml {

namespace {

std::string rgb_value_text(const std::string& hex) {
    int r = 0, g = 0, b = 0;
    if (!parse_hex_rgb(hex, r, g, b)) r = g = b = 0;
    return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
}

std::string joined(const std::vector<double>& values, bool integer) {
    std::string out;
    for (const double v : values) {
        if (!out.empty()) out += ' ';
        out += color_component_text(v, integer);
    }
    return out;
}

bool is_local(const svgscene::Node& node, const char* name) {
    return node.is_element() && svgscene::local_name(node.name) == name;
}

}  // namespace

std::string named_color_xml(const std::string& self, const std::string& name,
                            const std::string& hex, const std::vector<double>& values,
                            const std::string& model) {
    if (model != "Process" && model != "Spot") return {};
    const bool cmyk = values.size() == 4;
    const std::string value = cmyk ? joined(values, true) : rgb_value_text(hex);
    return color_element_xml(self, qv::xml_escape_entities(name), true, cmyk ? "CMYK" : "RGB",
                             value, model);
}

std::string unnamed_rgb_color_xml(const std::string& self, const std::string& hex) {
    return color_element_xml(self, "$ID/", false, "RGB", rgb_value_text(hex), "Process");
}

std::string unnamed_color_xml(const std::string& self, const std::string& hex,
                              const std::vector<double>& values, bool integer) {
    if (values.size() != 4) return unnamed_rgb_color_xml(self, hex);
    return color_element_xml(self, "$ID/", false, "CMYK", joined(values, integer), "Process");
}

std::string tint_xml(const std::string& self, const std::string& name,
                     const std::string& base_color, double tint_value) {
    const std::string escaped_self = qv::xml_escape_entities(self);
    const std::string value = format_number_g(tint_value);
    const std::string base = qv::xml_escape_entities(base_color);
    const std::string escaped_name = qv::xml_escape_entities(name);
    const TemplateAttrs attrs = {
        {"Self", escaped_self},
        {"TintValue", value},
        {"BaseColor", base},
        {"Name", escaped_name},
        {"ColorOverride", "Normal"},
        {"ConvertToHsb", "false"},
        {"AlternateSpace", "NoAlternateColor"},
        {"AlternateColorValue", ""},
        {"ColorEditable", "true"},
        {"ColorRemovable", "true"},
        {"Visible", "true"},
        {"SwatchColorGroupReference", "n"},
    };
    return "<Tint" + template_attrs_text(attrs) + " />";
}

std::string self_for_name(const std::string& prefix, const std::string& name) {
    std::string out = prefix + "/";
    for (const char c : name) out += c == '%' ? std::string("%25") : std::string(1, c);
    return out;
}

std::string tint_self_for_name(const std::string& name) { return self_for_name("Tint", name); }

std::string color_value_name(const std::string& space, const std::vector<double>& values) {
    const char* const cmyk[] = {"C=", " M=", " Y=", " K="};
    const char* const rgb[] = {"R=", " G=", " B="};
    const char* const* labels = nullptr;
    if (space == "CMYK" && values.size() == 4) labels = cmyk;
    if (space == "RGB" && values.size() == 3) labels = rgb;
    if (labels == nullptr) return {};
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) out += labels[i] + format_number_g(values[i]);
    return out;
}

std::string global_color_label_xml(const std::string& p) {
    return "<Properties>" + p + "\t<Label>" + p +
           "\t\t<KeyValuePair Key=\"QuorvelGlobalColor\" Value=\"false\" />" + p + "\t</Label>" +
           p + "</Properties>";
}

std::string add_global_color_label(const std::string& t, const std::string& q) {
    const std::size_t close = t.rfind("/>");
    if (close == std::string::npos) return t;
    std::size_t end = 1;
    while (end < t.size() && t[end] != ' ' && t[end] != '/' && t[end] != '>') ++end;
    if (t.size() < 2 || end <= 1) return t;
    const std::string tag = t.substr(1, end - 1);
    std::size_t keep = close;
    while (keep > 0 && t[keep - 1] == ' ') --keep;
    return t.substr(0, keep) + ">" + q + "\t" + global_color_label_xml(q + "\t") + q + "</" + tag +
           ">";
}

bool is_global_color(const svgscene::Node& element) {
    for (const svgscene::Node& props : element.children) {
        if (!is_local(props, "Properties")) continue;
        for (const svgscene::Node& label : props.children) {
            if (!is_local(label, "Label")) continue;
            for (const svgscene::Node& pair : label.children) {
                if (!is_local(pair, "KeyValuePair")) continue;
                if (pair.attr("Key") != "QuorvelGlobalColor") continue;
                return pair.attr("Value") != "false";
            }
        }
    }
    return true;
}

}  // namespace idml
