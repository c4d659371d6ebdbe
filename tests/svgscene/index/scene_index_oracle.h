#pragma once
// What a scene's id and parent indexes must hold, computed from the tree from scratch, and the
// ids of every node. Shared by the model-based scene test and the edit fuzz target, which both
// compare the kept indexes against it after every step. Needs no test framework.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "svgscene/core/scene.h"

namespace svgscene::test {

struct FreshIndexes {
    std::unordered_map<std::uint64_t, Node*> ids;
    std::unordered_map<std::uint64_t, std::uint64_t> parents;
};

inline FreshIndexes fresh_indexes(Scene& scene) {
    FreshIndexes out;
    std::vector<Node*> stack{&scene.document.root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        out.ids.emplace(n->nid, n);
        for (Node& c : n->children) {
            out.parents[c.nid] = n->nid;
            stack.push_back(&c);
        }
    }
    return out;
}

// Every node's id, root first, in depth-first order.
inline std::vector<std::uint64_t> all_ids(const Scene& scene) {
    std::vector<std::uint64_t> out;
    std::vector<const Node*> stack{&scene.document.root};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        out.push_back(n->nid);
        for (const Node& c : n->children) stack.push_back(&c);
    }
    return out;
}

}  // namespace svgscene::test
