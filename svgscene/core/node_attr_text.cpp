// Attribute readers of the IDML layers that take a whole attribute text as one number, and the
// first-element lookup of a part's document node.
#include <string_view>

#include "svgscene/core/node.h"
#include "svgscene/core/number_text.h"

namespace svgscene {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

const char* Node::attr_cstr(std::string_view name) const {
    const Attribute* a = find_attr(name);
    return a ? a->value.c_str() : "";
}

double Node::attr_number_cstr(std::string_view name, double fallback) const {
    const Attribute* a = find_attr(name);
    if (!a) return fallback;
    const std::string_view text = a->value;
    double value = 0;
    std::size_t used = read_leading_number(text, value);
    if (used == 0) return fallback;
    while (used < text.size() && is_blank(text[used])) ++used;
    return used == text.size() ? value : fallback;
}

const Node* Node::first_element_child(const Node* node) {
    if (!node) return nullptr;
    for (const Node& child : node->children) {
        if (child.is_element()) return &child;
    }
    return nullptr;
}

}  // namespace svgscene
