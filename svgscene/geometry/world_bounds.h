#pragma once
// Where elements end up on the page: world matrices, and world boxes of elements, subtrees and
// selections with stroke ink and clipping taken into account. Pure reads of a const tree.

#include <cstdint>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/use_expansion.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {

// Product of the local transforms from a child of root down to (and including) the node with
// that id; identity when no node below root has the id.
[[nodiscard]] Mat3 node_world_matrix(const Node& root, std::uint64_t id);

// Grows an already mapped box by the stroke (with ink) and clips it (clip empty = no clip).
[[nodiscard]] Rect finish_world_box(const Node& node, const Mat3& m, const Rect& box, bool ink,
                                    const Rect& clip, const double* stroke_outset);
// The box of one element under m: local_box (or its outline's bounds) mapped and finished.
// With a root, a use element with no local box is measured through its content.
[[nodiscard]] Rect shape_bbox(const Node& node, const Mat3& m, const Rect& local_box, bool ink,
                              const Rect& clip, const double* stroke_outset, const Node* root);
// Unites into out the world boxes of node and its rendered descendants under m.
void collect_world_bounds(const Node& root, const Node& node, const Mat3& m, bool ink,
                          const Rect& clip, const ElementIndex* index, Rect& out, int depth,
                          UseWalkState* state = nullptr);

// The node's own box in world coordinates (children excluded), given its world matrix.
[[nodiscard]] Rect node_world_bounds(const Node& root, const Node& node, bool visual,
                                     const Mat3& world, const Rect& clip);
// The node's own box united with its descendants' boxes.
[[nodiscard]] Rect subtree_world_bounds(const Node& root, const Node& node, bool visual,
                                        const Rect& clip);
[[nodiscard]] Rect world_bounds_of(const Node& root, std::uint64_t id, bool visual);
[[nodiscard]] Rect item_world_bounds(const Node& root, const std::vector<std::uint64_t>& ids,
                                     bool visual);

// Kinds that draw nothing themselves and whose subtrees are not measured: defs, gradients,
// stops, patterns, clip paths, filters and filter primitives.
[[nodiscard]] bool is_non_rendering_kind(ElementKind kind);

}  // namespace svgscene
