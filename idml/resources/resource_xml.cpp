// Tree and number helpers of the resource readers and writers.
#include "idml/resources/resource_xml.h"

#include <cmath>
#include <limits>
#include <utility>

#include "idml/model/item_geometry.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/xml_node_text.h"
#include "idml/package/xml_text.h"

namespace idml {
std::string format_attr_number(double value) { return format_number_g(value); }

svgscene::Node* child_named(svgscene::Node& node, const std::string& local) {
    return const_cast<svgscene::Node*>(child_named(std::as_const(node), local));
}

double attr_number(const svgscene::Node& node, const std::string& name, double fallback) {
    const svgscene::AttrValue v = node.attr_opt(name);
    double out = fallback;
    if (!v.present || !parse_number(v.value, out)) return fallback;
    return out;
}

std::int32_t attr_int_truncated(const svgscene::Node& node, const std::string& name,
                                std::int32_t fallback) {
    const double v = attr_number(node, name, fallback);
    // Out of range would be undefined behaviour for the conversion: keep the default instead.
    if (!std::isfinite(v) || v <= std::numeric_limits<std::int32_t>::min() - 1.0 ||
        v >= std::numeric_limits<std::int32_t>::max() + 1.0) {
        return fallback;
    }
    return static_cast<std::int32_t>(v);
}

std::string attr_text(const svgscene::Node& node, const std::string& name,
                      const std::string& fallback) {
    const svgscene::AttrValue v = node.attr_opt(name);
    return v.present && !v.value.empty() ? v.value : fallback;
}

std::string direct_text(const svgscene::Node& node) {
    std::string text;
    for (const svgscene::Node& child : node.children) {
        if (child.kind == svgscene::NodeKind::text) {
            text += xml_unescape(child.raw);
        } else if (child.kind == svgscene::NodeKind::cdata && child.raw.size() >= 12) {
            text += child.raw.substr(9, child.raw.size() - 12);  // inside <![CDATA[ ... ]]>
        }
    }
    return text;
}

std::string number_refusal(std::optional<double> value, double low, double high,
                           const std::string& label) {
    if (!value) return {};
    if (!std::isfinite(*value)) return "idml: the " + label + " must be a number";
    return range_refusal(value, low, high, label);
}

std::string range_refusal(std::optional<double> value, double low, double high,
                          const std::string& label) {
    if (!value || (*value >= low && *value <= high)) return {};
    return "idml: the " + label + " must be between " + format_attr_number(low) + " and " +
           format_attr_number(high) + " (this document was asked for " +
           format_attr_number(*value) + ")";
}

std::string quoted_refusal(const std::string& value, const std::string& rest) {
    return "idml: \"" + value + "\"" + rest;
}

}  // namespace idml
