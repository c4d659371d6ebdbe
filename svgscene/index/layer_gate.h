#pragma once
// Layers as the scene holds them (groups directly under the first svg element): which nodes lie
// on a locked or hidden layer and why, the page items of one layer, and the titled layer list.
// Used by the write-back planner, the step runners and the canvas to refuse or filter edits.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene {

// A snapshot built over a tree; it keeps no reference to the tree and does not follow edits.
class LayerGate {
public:
    explicit LayerGate(const Node& root);

    // The reason text for a node on a locked or hidden layer; an empty text when the node may be
    // edited (also for ids that are not in the tree).
    [[nodiscard]] const std::string& refusal_for(std::uint64_t nid) const;

    std::vector<std::string> messages;  // one per gated layer, in layer order
    std::unordered_map<std::uint64_t, std::size_t> by_node;
};

struct LayerInfo {
    std::uint64_t nid = 0;
    std::string name;
    bool visible = true;
    bool locked = false;
};

[[nodiscard]] bool is_layer_group(const Node& node);
[[nodiscard]] bool layer_is_locked(const Node& node);
[[nodiscard]] bool layer_is_hidden(const Node& node);
[[nodiscard]] std::string layer_display_name(const Node& node);
// The page items of a layer group in document order: effect groups are looked through, effect
// artefacts (drawn copies) are left out.
[[nodiscard]] std::vector<const Node*> layer_group_page_items(const Node& layer);
// The titled layers under the root's first svg element.
[[nodiscard]] std::vector<LayerInfo> list_layers(const Node& root);

}  // namespace svgscene
