// Parent map and ancestor chains of one pass.
#include "render/ancestor_index.h"

#include <algorithm>

namespace svgscene {

void AncestorIndex::map_children(const Node& node) {
    std::vector<const Node*> work{&node};
    while (!work.empty()) {
        const Node* n = work.back();
        work.pop_back();
        // Children pushed in reverse keep the depth-first child order of the records.
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) {
            if (!it->is_element()) continue;
            parent.emplace(&*it, n);
            work.push_back(&*it);
        }
    }
}

bool AncestorIndex::chain(const Node& node, std::vector<const Node*>& out) {
    out.clear();
    if (memo) {
        if (auto it = memo->find(&node); it != memo->end()) {
            out = it->second;
            return true;
        }
    }
    if (!root) return false;
    if (!built) {
        map_children(*root);
        built = true;
    }
    const Node* current = &node;
    while (true) {
        out.push_back(current);
        if (current == root) {
            std::reverse(out.begin(), out.end());
            return true;
        }
        auto it = parent.find(current);
        if (it == parent.end()) {
            out.clear();
            return false;
        }
        current = it->second;
    }
}

}  // namespace svgscene
