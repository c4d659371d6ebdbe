#include "projection/long_documents/spread_boxes.h"

#include "idml/model/page_geometry.h"

namespace idml::proxy {

Rect box_in_spread(const PageItemModel& item, const Rect& own) {
    return transformed_bounds(item.transform_to_spread(), own);
}

Rect page_box_in_spread(const PageModel& page) {
    const BoundsAttr b = page.geometric_bounds();
    const Rect own{b.left, b.top, b.right - b.left, b.bottom - b.top};
    // A page written without geometry stands where the document's page size and its spread's
    // binding put it; its element carries no transform for the chain to pick up.
    const svgscene::Node* node = page.node();
    if (node && is_page_without_geometry(*node))
        if (const MatrixAttr derived = derived_page_transform(page); derived.valid)
            return transformed_bounds(mat_concat(derived.matrix, page.transform_to_spread()), own);
    return box_in_spread(page, own);
}

}  // namespace idml::proxy
