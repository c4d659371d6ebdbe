#pragma once
// Corner effects of page items (rounded, inverse rounded, inset, bevel, fancy): the per-corner
// kinds and radii an item resolves to through the cascade, and the painted outline built from
// its path with every eligible corner replaced by its shape.

#include <array>
#include <cstdint>
#include <string>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// Both arrays in the order top left, top right, bottom left, bottom right.
struct CornerOptions {
    std::array<std::int32_t, 4> kinds{0, 0, 0, 0};
    std::array<double, 4> radii{0, 0, 0, 0};
};

// 1 rounded, 2 inverse rounded, 3 inset, 4 bevel, 5 fancy; 0 for any other value.
[[nodiscard]] std::int32_t corner_option_kind(const std::string& value);
[[nodiscard]] CornerOptions read_corner_options(DocModel& model, const PageItemModel& item);
// The outline with its corners; empty when no corner changes it. A point whose anchor,
// neighbours or radius are not finite gets no corner.
[[nodiscard]] std::string corner_paint_path(const PathGeometry& geometry, const CornerOptions& options);

// From the in-point (the current point) to the out-point around the anchor, trimmed by `trim`.
void append_corner_shape(std::string& d, std::int32_t kind, double px, double py, double ix, double iy,
                         double ox, double oy, double trim);
// A circular arc from the current point as at most eight cubic pieces; nothing when the radius,
// the angles or the centre are not finite.
void append_arc(std::string& d, double cx, double cy, double radius, double start, double sweep);
// Half a circle from (x1, y1) to (x2, y2), bulging towards (qx, qy).
void append_semicircle(std::string& d, double x1, double y1, double x2, double y2, double qx, double qy);

}  // namespace idml::proxy
