#pragma once
// Steps shared by the hit index's full build and its in-place refresh: a leaf's matrices,
// outline and paint flags, its clips, and adding an element's clip path to the carried clips.

#include <string>
#include <unordered_map>

#include "svgscene/index/hit_geometry.h"
#include "svgscene/index/hit_records.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {

// The first element of kind svg among the node's descendants, pre-order; null when none.
[[nodiscard]] const Node* findSvgRoot(const Node& node);

// The map's rectangle for a Self when it has positive width and height; null otherwise.
[[nodiscard]] const ovra::spreadclip::Rect* spread_clip_for(
    const std::unordered_map<std::string, ovra::spreadclip::Rect>& clips, const std::string& self);

// Kinds 2 to 8: path, rect, circle, ellipse, line, polyline, polygon.
[[nodiscard]] bool is_shape_kind(ElementKind kind);

// The element's x, y, width or height as a number; the fallback when absent or not a number.
[[nodiscard]] double node_x_or(const Node& node, double fallback);
[[nodiscard]] double node_y_or(const Node& node, double fallback);
[[nodiscard]] double node_width_or(const Node& node, double fallback);
[[nodiscard]] double node_height_or(const Node& node, double fallback);

[[nodiscard]] bool node_has_idml_self(const Node& node);
[[nodiscard]] bool node_is_filled_graphic_frame(const Node& node);

// Fills world, inverse, scale, the outline (or image box), the paint flags and the padded world
// box. False when a build would drop the leaf (no outline, empty box, image without size).
bool set_leaf_geometry(HitLeaf& leaf, const Node& node, const Mat3& world, const Paint& paint);

// Applies a spread clip and the carried clips to the leaf and narrows its box by them.
void apply_leaf_clips(HitLeaf& leaf, const ovra::spreadclip::Rect* spread, const ClipBox& clip);

// Adds the node's `clip-path`, resolved under m, as one level of the carried clips.
void add_clip_step(ClipBox& clip, const Node& root, const Node& node, const Mat3& m,
                   ElementIndex& index);

}  // namespace svgscene
