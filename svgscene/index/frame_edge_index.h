#pragma once
// Chrome the canvas draws beside the scene: text-frame edges in their layer colours, indexed by
// IDML Self, and the list of empty graphic frames with their matrices and colour owners. Kept
// between frames of drawing and rebuilt on demand; UI thread only.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/index/guides.h"
#include "svgscene/core/node.h"
#include "svgscene/index/selection_index.h"

// "#RRGGBB" (further characters ignored) or "#RGB" as opaque ARGB; anything else gives
// `fallback`.
[[nodiscard]] std::uint32_t ovra_hex_color(std::string_view text, std::uint32_t fallback);

namespace svgscene {

class Scene;

inline constexpr std::uint32_t kDefaultFrameColour = 0xFF4F80FF;

struct FrameEdgeEntry {
    std::uint64_t node_id = 0;
    std::string self;
    Mat3 world;
    std::uint32_t colour = kDefaultFrameColour;
};

using FrameEdgesBySelf = std::unordered_map<std::string, std::vector<std::size_t>>;

struct FrameEdgeIndex {
    // Fills the given containers with the text-frame paths below `root` (null: nothing).
    void collect(const Node* root, std::vector<FrameEdgeEntry>& out_entries,
                 FrameEdgesBySelf& out_by_self, bool& out_text_frames_in_text);
    // Rebuilds from the key's scene unless the index is current for the key; true when it
    // rebuilt.
    bool refresh(const SceneCacheKey& key);

    std::vector<FrameEdgeEntry> entries;
    FrameEdgesBySelf by_self;
    Scene* scene = nullptr;
    std::uint64_t generation = 0;
    bool valid = false;
    bool text_frames_in_text = false;
    std::uint64_t builds = 0;
    std::uint64_t nodes_visited = 0;
};

// The entry positions of the given Selfs, ascending.
[[nodiscard]] std::vector<std::size_t> frame_edge_entries_for(const FrameEdgesBySelf& by_self,
                                                              const std::set<std::string>& selves);

struct EmptyFrameList {
    // Rebuilds unconditionally from the scene's document root.
    void refresh(Scene& scene, std::uint64_t scene_generation);

    std::vector<SelectionIndex::EmptyFrame> frames;
    Scene* scene = nullptr;
    std::uint64_t generation = 0;
    bool valid = false;
    bool frames_in_text = false;
    std::uint64_t builds = 0;
};

// The empty graphic frames (path, rect, circle, ellipse, polygon with data-idml-graphic-frame
// "empty") in document order; matrices are computed only along the paths leading to them.
[[nodiscard]] std::vector<SelectionIndex::EmptyFrame> collect_empty_frames(const Node& root);
// The colour of a colour owner's `data-ovra-color`, or the default frame colour.
[[nodiscard]] std::uint32_t empty_frame_colour(Scene& scene, std::uint64_t colour_owner);

using EmptyFrameCallback =
    std::function<void(const Node& frame, const Mat3& world, std::uint32_t colour)>;
// Hands each empty graphic frame to the callback, from the selection index when given, else
// from the list, else from a walk of the tree.
void for_each_empty_graphic_frame(Scene& scene, const SelectionIndex* index,
                                  const EmptyFrameList* list, const EmptyFrameCallback& callback);

}  // namespace svgscene
