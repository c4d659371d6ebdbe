#pragma once
// Turns one scene element into geometry: its own matrix, its outline, its text box, how far its
// stroke reaches, and the classifications the bounds and hit-test code needs. Pure functions
// over const nodes; the only shared state is the pair of text-measuring hooks.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"

namespace svgscene {

// The parsed `transform` attribute; identity for non-elements and when absent or empty.
[[nodiscard]] Mat3 local_transform(const Node& node);

// The element's outline in its own coordinates; empty for kinds without geometry.
[[nodiscard]] Path shape_path(const Node& node);
[[nodiscard]] Path rect_path(double x, double y, double width, double height, double rx,
                             double ry);
[[nodiscard]] Path ellipse_path(double cx, double cy, double rx, double ry);
[[nodiscard]] Path line_path(double x1, double y1, double x2, double y2);
[[nodiscard]] Path polyline_path(const std::vector<Point>& points, bool closed);

[[nodiscard]] double node_cx_or(const Node& node, double fallback);
[[nodiscard]] double node_cy_or(const Node& node, double fallback);
[[nodiscard]] std::string node_d(const Node& node);

// An element of kind text, or any element whose local name is "text".
[[nodiscard]] bool is_text_element(const Node& node);
// The box stored in `data-ovra-area` ("W" or "W,H") at the element's x, y.
bool text_area_box(const Node& node, Rect& out);

// Text measurers installed by the canvas host. Plain function pointers, process-wide.
using TextBoundsHook = bool (*)(const Node& root, const Node& node, Rect& box);
using TextBoundsChainHook = bool (*)(const Node& root, const Node& node,
                                     const std::vector<const Node*>& chain, Rect& box);
// Installs hook A and clears hook B.
void set_text_bounds_hook(TextBoundsHook hook);
void set_text_bounds_chain_hook(TextBoundsChainHook hook);
[[nodiscard]] bool has_text_bounds_chain_hook();

bool text_bounds(const Node& root, const Node& node, Rect& out);
// `chain` runs from root down to node; hook B is used when installed and the chain fits.
bool text_bounds_in_chain(const Node& root, const Node& node, Rect& out,
                          const std::vector<const Node*>& chain);

// 0 for "inside", 1 for "outside", 0.5 otherwise, from `data-ovra-stroke-align`.
[[nodiscard]] double stroke_align_factor(const Node& node);
// How far the stroke paints beyond the outline, in the units of `scale`.
[[nodiscard]] double stroke_outset(const Node& node, double scale);
[[nodiscard]] double ink_halo(const Node& node);

[[nodiscard]] bool is_effect_group(const Node& node);
[[nodiscard]] bool is_detached_effect(const Node& node);

// Fills chain with the nodes from a child of `from` down to the node with that id.
bool path_to(const Node& from, std::uint64_t id, std::vector<const Node*>& chain);
// Expresses the world-space transform n in the parent space of the node with that id.
bool to_parent_space(const Node& root, std::uint64_t id, const Mat3& n, Mat3& out);

}  // namespace svgscene
