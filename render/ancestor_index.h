#pragma once
// The per-pass parent index of the renderer: the chain of ancestors of an element (root first),
// which text measurement needs to resolve inherited styles, from a parent map built at most once
// per pass.

#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene {

// FNV-1a over the pointer's eight bytes.
struct NodePointerHash {
    std::size_t operator()(const Node* p) const noexcept {
        std::uint64_t v = 0;
        std::memcpy(&v, &p, sizeof p < sizeof v ? sizeof p : sizeof v);
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001b3ull;
        }
        return static_cast<std::size_t>(h);
    }
};

// Borrows the root and the memo for the pass; later tree changes within the pass are not seen.
struct AncestorIndex {
    const Node* root = nullptr;
    std::unordered_map<const Node*, const Node*, NodePointerHash> parent;
    bool built = false;
    const std::unordered_map<const Node*, std::vector<const Node*>>* memo = nullptr;

    // True and `out` filled (root first, the node last) when the node lies under the root.
    bool chain(const Node& node, std::vector<const Node*>& out);
    // Records every element below `node` with its parent, keeping existing records. Walks
    // without recursion, so any depth is safe.
    void map_children(const Node& node);
};

}  // namespace svgscene
