#include "idml/package/new_document/new_document_element_text.h"

namespace idml {

std::string tabs(int depth) { return std::string(static_cast<std::size_t>(depth), '\t'); }

std::string template_attrs_text(const TemplateAttrs& attrs) {
    std::string out;
    for (const auto& [name, value] : attrs) {
        out += ' ';
        out += name;
        out += "=\"";
        out += value;
        out += '"';
    }
    return out;
}

std::string property_text(std::string_view name, std::string_view type, std::string_view value) {
    std::string out = "<";
    out += name;
    out += " type=\"";
    out += type;
    out += "\">";
    out += value;
    out += "</";
    out += name;
    out += '>';
    return out;
}

std::string indented_lines(const std::vector<std::string>& children, int depth) {
    const std::string indent = tabs(depth);
    std::string out;
    for (const std::string& child : children) {
        out += indent;
        for (char c : child) {
            out += c;
            if (c == '\n') out += indent;
        }
        out += '\n';
    }
    return out;
}

std::string template_element(int depth, std::string_view name, const TemplateAttrs& attrs,
                             const std::vector<std::string>& properties) {
    std::string out = tabs(depth) + "<" + std::string(name) + template_attrs_text(attrs);
    if (properties.empty()) return out + " />";
    out += ">\n" + tabs(depth + 1) + "<Properties>\n";
    out += indented_lines(properties, depth + 2);
    out += tabs(depth + 1) + "</Properties>\n" + tabs(depth) + "</" + std::string(name) + ">";
    return out;
}

}  // namespace idml
