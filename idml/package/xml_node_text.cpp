// Whitespace text tests, new text nodes and the first element child.
#include "idml/package/xml_node_text.h"

#include <utility>

namespace idml {

bool is_whitespace_text(const svgscene::Node& node) {
    if (node.kind != svgscene::NodeKind::text) return false;
    for (char c : node.raw)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return false;
    return true;
}

svgscene::Node make_text_node(const std::string& text) {
    svgscene::Node node;
    node.kind = svgscene::NodeKind::text;
    node.raw = text;
    return node;
}

const svgscene::Node* first_element_child(const svgscene::Node& node) {
    for (const svgscene::Node& child : node.children)
        if (child.is_element()) return &child;
    return nullptr;
}

svgscene::Node* first_element_child(svgscene::Node& node) {
    return const_cast<svgscene::Node*>(first_element_child(std::as_const(node)));
}

}  // namespace idml
