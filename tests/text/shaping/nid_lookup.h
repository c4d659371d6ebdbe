#pragma once
// Test helper: the node id of the element whose id attribute has a given value.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene::test {

inline std::uint64_t nid_of(const Node& root, const std::string& id) {
    std::vector<const Node*> stack = {&root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->is_element() && n->attr("id") == id) return n->nid;
        for (const Node& c : n->children) stack.push_back(&c);
    }
    return 0;
}

}  // namespace svgscene::test
