// Whitespace text tests, new text nodes, clearing ids and the first element child.
#include "idml/package/xml_node_text.h"

#include <utility>
#include <vector>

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

void clear_node_ids(svgscene::Node& node) {
    std::vector<svgscene::Node*> stack{&node};
    while (!stack.empty()) {
        svgscene::Node* n = stack.back();
        stack.pop_back();
        n->nid = 0;
        for (svgscene::Node& c : n->children) stack.push_back(&c);
    }
}

}  // namespace idml
