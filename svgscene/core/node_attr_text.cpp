// Attribute readers of the IDML layers that take a whole attribute text as one number, and the
// first-element lookup of a part's document node.
#include <string_view>

#include "svgscene/core/node.h"
#include "svgscene/core/number_text.h"

namespace svgscene {

const char* Node::attr_cstr(std::string_view name) const {
    const Attribute* a = find_attr(name);
    return a ? a->value.c_str() : "";
}

double Node::attr_number_cstr(std::string_view name, double fallback) const {
    const Attribute* a = find_attr(name);
    if (!a) return fallback;
    double value = 0;
    return read_whole_number(a->value, value) ? value : fallback;
}

const Node* Node::first_element_child(const Node* node) {
    if (!node) return nullptr;
    for (const Node& child : node->children) {
        if (child.is_element()) return &child;
    }
    return nullptr;
}

}  // namespace svgscene
