#include "projection/long_documents/spread_boxes.h"

namespace idml::proxy {

Rect box_in_spread(const PageItemModel& item, const Rect& own) {
    return transformed_bounds(item.transform_to_spread(), own);
}

Rect page_box_in_spread(const PageModel& page) {
    const BoundsAttr b = page.geometric_bounds();
    return box_in_spread(page, {b.left, b.top, b.right - b.left, b.bottom - b.top});
}

}  // namespace idml::proxy
