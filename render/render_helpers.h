#pragma once
// Small shared pieces of the render pass: the number-list reader, the viewBox placement,
// node and subtree hashes, subtree ink bounds, rectangle mapping, the ink-halo extent, and the
// conversions of scene outlines and matrices into the drawing layer's.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/matrix.h"
#include "gfx/path.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {

// Numbers separated by white space and commas; a character that starts no number is skipped.
[[nodiscard]] std::vector<double> read_number_list(const std::string& text);
// The viewBox placement of markers, patterns and images in a w × h viewport; false when the
// viewport or the viewBox cannot be used.
bool aspect_matrix(const std::string& view_box, const AspectRatio& ratio, double w, double h,
                   Mat3& out);
// 64-bit mixing of bytes into a seed (8-byte little-endian words, then single bytes).
[[nodiscard]] std::uint64_t mix_bytes(std::uint64_t h, const std::string& bytes);
[[nodiscard]] std::uint64_t node_hash(std::uint64_t seed, const Node& element);
// Hash of a node and everything below it; walks without recursion.
[[nodiscard]] std::uint64_t subtree_hash(std::uint64_t seed, const Node& node);
// Unites into `out` the ink boxes of the shapes (and measured texts) under node; walks without
// recursion.
void subtree_ink_bounds(const Node& node, const Mat3& matrix, Rect& out, double min_outset,
                        const Document* measure_text);
[[nodiscard]] Rect map_rect(const Rect& rect, const Mat3& m);
[[nodiscard]] double halo_extent(const Node& node, const Mat3& matrix);

[[nodiscard]] gfx::Matrix to_gfx_matrix(const Mat3& m);
// The closed outline of a rectangle, clockwise from its top-left corner.
[[nodiscard]] gfx::Path rect_gfx_path(const Rect& r);
// The scene outline as a drawing path (arcs through arc_to_cubics).
[[nodiscard]] gfx::Path to_gfx_path(const Path& path, gfx::FillRule rule);

}  // namespace svgscene
