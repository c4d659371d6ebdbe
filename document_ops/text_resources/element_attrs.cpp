#include "document_ops/text_resources/element_attrs.h"

namespace idml {

bool bool_attr(const svgscene::Node& element, const std::string& name, bool fallback) {
    const svgscene::Attribute* a = element.find_attr(name);
    if (!a) return fallback;
    return a->value == "true";
}

std::string string_attr(const svgscene::Node& element, const std::string& name,
                        const std::string& fallback) {
    const svgscene::Attribute* a = element.find_attr(name);
    return a ? a->value : fallback;
}

}  // namespace idml
