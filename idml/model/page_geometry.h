#pragma once
// The geometry of a page that carries none. Files of older layout programs write Page elements
// without GeometricBounds and ItemTransform; such a page takes its size from the document's
// PageWidth and PageHeight and its place from its spread's page count and binding. The page
// handle's geometry readers fall back on these, so every reader of page boxes sees the same page.

#include <cstdint>

#include "idml/model/item_geometry.h"

namespace idml {

class DocModel;
struct PageItemModel;

// "0 0 PageHeight PageWidth" of the DocumentPreference, marked valid but not present (there is
// no text); not valid when either size is missing or not a positive number.
[[nodiscard]] BoundsAttr preferred_page_bounds(DocModel& model);

// Where page `index` of `count` pages stands when pages lie side by side, `binding` of them
// before the spine, the spread's origin on the spine and the page's top at −height/2. Pages run
// leftwards from the spine when the binding is right to left.
[[nodiscard]] Mat2x3 side_by_side_page_transform(double width, double height, std::int32_t index,
                                                 std::int32_t count, std::int32_t binding,
                                                 bool right_to_left);

// The placing transform of a Page element that has neither GeometricBounds nor ItemTransform,
// from its spread (its parent element) and the preferred page size; not valid when the page
// has either attribute, has no spread or the document names no page size.
[[nodiscard]] MatrixAttr derived_page_transform(const PageItemModel& page);

// A Page element that states neither GeometricBounds nor ItemTransform.
[[nodiscard]] bool is_page_without_geometry(const svgscene::Node& element);

}  // namespace idml
