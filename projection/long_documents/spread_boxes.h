#pragma once
// Boxes of pages and page items in the coordinates their spread is placed in, and the tests the
// page lookups make on them (a centre inside a page, edges included; boxes that touch).

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"

namespace idml::proxy {

[[nodiscard]] inline bool positive_box(const Rect& r) { return r.width > 0 && r.height > 0; }

// The item's own box (its path bounds, or a page's GeometricBounds) mapped to the spread.
[[nodiscard]] Rect box_in_spread(const PageItemModel& item, const Rect& own);
[[nodiscard]] Rect page_box_in_spread(const PageModel& page);

[[nodiscard]] inline bool box_contains(const Rect& r, double x, double y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}
[[nodiscard]] inline bool centre_inside(const Rect& box, const Rect& page) {
    return box_contains(page, box.x + box.width / 2, box.y + box.height / 2);
}
// Touching edges count as overlapping.
[[nodiscard]] inline bool boxes_overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

}  // namespace idml::proxy
