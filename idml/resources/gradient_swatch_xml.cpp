// The XML text of Gradient swatch elements and the Selfs of named gradients.
#include "idml/resources/gradient_swatch.h"

#include "idml/package/new_document/new_document_services.h"
#include "idml/package/xml_text.h"

namespace idml {
namespace {

void put_attr(std::string& out, const char* name, const std::string& value, bool first = false) {
    if (!first) out += ' ';
    out += name;
    out += "=\"";
    out += qv::xml_escape_entities(value);
    out += '"';
}

}  // namespace

std::string gradient_stop_self_stem(const std::string& gradient_self) {
    // The whole Self after the kind prefix, so that gradients named "Blue/Sky" and "Sky" give
    // their stops different Selfs.
    static const std::string kPrefix = "Gradient/";
    if (gradient_self.compare(0, kPrefix.size(), kPrefix) == 0)
        return gradient_self.substr(kPrefix.size());
    return gradient_self;
}

std::string gradient_swatch_xml(const std::string& self, const std::string& name, bool visible,
                                const proxy::GradientSpec& spec,
                                const std::vector<std::string>& stop_colors,
                                const std::string& indent) {
    std::string out = "<Gradient ";
    put_attr(out, "Self", self, true);
    put_attr(out, "Type", spec.radial ? "Radial" : "Linear");
    put_attr(out, "Name", name.empty() ? "$ID/" : name);
    put_attr(out, "ColorEditable", "true");
    put_attr(out, "ColorRemovable", "true");
    put_attr(out, "Visible", visible ? "true" : "false");
    put_attr(out, "SwatchCreatorID", "7937");
    put_attr(out, "SwatchColorGroupReference", "n");
    out += ">";
    const std::string stem = gradient_stop_self_stem(self);
    for (std::size_t i = 0; i < spec.stops.size(); ++i) {
        const proxy::GradientSpecStop& stop = spec.stops[i];
        out += indent;
        out += "<GradientStop ";
        put_attr(out, "Self", stem + "GradientStop" + std::to_string(i), true);
        put_attr(out, "StopColor", i < stop_colors.size() ? stop_colors[i] : std::string());
        put_attr(out, "Location", format_number_g(stop.location));
        if (i > 0) put_attr(out, "Midpoint", format_number_g(stop.midpoint));
        out += " />";
    }
    std::string end_indent = indent;
    if (!end_indent.empty() && end_indent.back() == '\t') end_indent.pop_back();
    out += end_indent;
    out += "</Gradient>";
    return out;
}

std::string unnamed_gradient_xml(const std::string& self, const proxy::GradientSpec& spec,
                                 const std::vector<std::string>& stop_colors,
                                 const std::string& indent) {
    return gradient_swatch_xml(self, "", false, spec, stop_colors, indent);
}

std::string named_gradient_xml(const std::string& self, const std::string& name,
                               const proxy::GradientSpec& spec,
                               const std::vector<std::string>& stop_colors,
                               const std::string& indent) {
    return gradient_swatch_xml(self, name, true, spec, stop_colors, indent);
}

std::string gradient_self_for_name(const std::string& name) {
    std::string out = "Gradient/";
    for (char c : name) {
        if (c == '%') out += "%25";
        else out += c;
    }
    return out;
}

}  // namespace idml
