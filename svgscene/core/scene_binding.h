#pragma once
// The per-thread record through which change records reach the scene that applies them, so that
// they resolve ids through its index and keep the index in step with every structural change.

#include <cstddef>
#include <cstdint>

#include "svgscene/core/node.h"

namespace svgscene {

struct SceneBinding {
    void* context = nullptr;
    Node* (*resolve)(void* context, std::uint64_t id) = nullptr;
    void (*children_shifted)(void* context, Node& parent, std::size_t first) = nullptr;
    void (*subtree_added)(void* context, Node& node, std::uint64_t parent_id) = nullptr;
    void (*subtree_removing)(void* context, Node& node) = nullptr;
};

// The binding in force on this thread; null when no scene operation is running here.
SceneBinding*& current_binding();

// Resolves a node by id: through the thread's binding, else by a search below `root`.
[[nodiscard]] Node* resolve_node(Node& root, std::uint64_t id);

}  // namespace svgscene
