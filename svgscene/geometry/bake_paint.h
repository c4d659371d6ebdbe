#pragma once
// Follow-ups of a baked move or resize: user-space gradients and patterns that the moved
// elements fill with are translated (split off when unmoved elements share them), and stroke
// widths scale with a resize. Run by the canvas gestures inside the same transaction.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/geometry/geometry_types.h"
#include "svgscene/core/node.h"
#include "svgscene/core/transaction.h"

namespace svgscene {

// Process-wide switches, fixed for the life of the process.
[[nodiscard]] bool scale_strokes_enabled();
[[nodiscard]] bool transform_patterns_enabled();

void bake_paint_transform(const Node& root, Transaction& txn,
                          const std::vector<std::uint64_t>& moved, const Point& delta);
void scale_stroke_widths(const Node& root, Transaction& txn, const std::vector<std::uint64_t>& ids,
                         double factor);

// The id a `fill` value names ("url(#id)" at its very start); empty otherwise.
[[nodiscard]] std::string fill_url_id(const std::string& fill);
// Appends the ids of node and its descendants whose fill names `id`, in document order.
void collect_fill_users(const Node& node, const std::string& id, std::vector<std::uint64_t>& out);

}  // namespace svgscene
