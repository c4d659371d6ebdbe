#pragma once
// World matrices of scene nodes for one canvas view, cached per scene revision and found through
// the scene's parent index from the deepest cached ancestor. Survives text-only changes by
// dropping only what lies below the edited texts. Also the ancestor chain and node lookups.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"

namespace svgscene {

class Scene;

// Lives in a canvas view on the UI thread; keyed by node id, never by node address. Keeps the
// scene pointer only to compare it.
class WorldMatrixCache {
public:
    struct Generation {
        std::unordered_map<std::uint64_t, Mat3> matrices;
        // Text element id -> ids whose matrices were computed through it.
        std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> text_dependents;
    };

    // The node's world matrix (product of `transform` attributes from the root down). Cached
    // only for the scene's own document root and a non-zero id.
    [[nodiscard]] Mat3 world_of(Scene* scene, const Node& root, std::uint64_t id);
    // Carries the cache over a text-only change that started at `start_revision`; false when
    // the cache had to be emptied.
    bool adopt_text_delta(Scene& scene, std::uint64_t start_revision,
                          const std::vector<std::uint64_t>& text_ids);
    static void drop_text_dependents(Generation& generation,
                                     const std::vector<std::uint64_t>& text_ids);
    // Empties both generations and forgets the scene; the counters keep their values.
    void reset();

    const Scene* scene = nullptr;
    std::uint64_t revision = 0;
    Generation current;
    Generation previous;
    std::uint64_t previous_revision = 0;
    bool previous_valid = false;
    std::uint64_t hits = 0;
    std::uint64_t chain_walks = 0;
    std::uint64_t full_walks = 0;
    std::uint64_t generation_changes = 0;
    std::uint64_t adoptions = 0;
    std::uint64_t adoption_resets = 0;
};

// The nodes from a child of the document root down to the node, through the scene's indexes.
// False when the chain cannot be built (a broken parent link, or deeper than 4096 levels);
// true with found false when the scene does not hold the node; an empty chain for the root.
bool ancestor_chain(Scene& scene, std::uint64_t id, std::vector<Node*>& out, bool& found);
// Appends the root and the chain down to the node; through the scene's indexes when the root is
// the scene's document root, else by a search.
bool path_to(WorldMatrixCache& cache, Scene* scene, const Node& root, std::uint64_t id,
             std::vector<const Node*>& out);
// Depth-first search from `start` over elements; appends the path (start first) on success.
bool find_path(const Node& start, std::uint64_t id, std::vector<const Node*>& out);
// The scene's index when it can be used, else a depth-first search from the root.
[[nodiscard]] Node* find_node_fast(Scene* scene, Node& root, std::uint64_t id);
// Depth-first search of the tree below and including `root` for the node with that id.
[[nodiscard]] const Node* find_node_by_nid(const Node& root, std::uint64_t id);

}  // namespace svgscene
