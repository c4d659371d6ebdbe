#pragma once
// What the commit-time frame checks derive from the whole tree (area-text pairs, wrap entries,
// id values and element parents), kept by the scene between commits so that a commit costs
// what it touched, not the size of the tree. Rebuilt when an edit may have changed its inputs.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "svgscene/core/change.h"
#include "svgscene/core/frame_sync.h"
#include "svgscene/core/node.h"

namespace svgscene {

struct FrameSyncCache {
    struct AreaPair {
        const Node* text;
        const Node* parent;
        const Node* frame;  // the rect the text names; null when it names none
        const Node* frame_parent;
    };

    std::uint64_t generation = 0;  // the scene's frame-input generation it was built for
    bool area_built = false;
    bool wrap_built = false;

    std::vector<AreaPair> area_pairs;  // area texts in document order
    // Node id of a text or its frame -> the pairs it takes part in.
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> area_by_node;

    std::vector<WrapEntry> wrap_entries;
    std::unordered_map<std::string, std::uint64_t> wrap_ids;  // id value -> node id
    std::unordered_map<std::uint64_t, std::uint64_t> element_parent;
};

// Whether an attribute of this local name feeds the frame checks' derived data.
[[nodiscard]] bool is_frame_input_attribute(std::string_view local);

// Whether applying or reverting the change may alter the frame checks' derived data (node
// addresses, ids, area or wrap attributes).
[[nodiscard]] bool changes_frame_inputs(const Change& change);

}  // namespace svgscene
