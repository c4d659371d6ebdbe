#pragma once
// Which page of a master spread governs a page: the least the text layer needs of the document
// model, answered over the package scene's Spread and MasterSpread elements. The document
// model's own versions take these calls over when it lands.

#include "svgscene/core/node.h"

namespace idml {

// The page of `master_spread` that governs page `page_index` of `spread`: with `by_side`, when
// the page has a side in its spread (from the spread's BindingLocation, else the pages'
// positions; mirrored for a right-to-left binding) and the master spread has more than one
// page, the master's first page on that side; otherwise the page at the same index, clamped to
// the master's last page. Null when the master spread has no pages.
[[nodiscard]] const svgscene::Node* governing_master_page(const svgscene::Node& master_spread,
                                                          const svgscene::Node& spread,
                                                          int page_index, bool by_side,
                                                          bool right_to_left_binding = false);

// The page of `parent_master` that corresponds to page `page_index` of `master_spread`, by the
// same rule (the side taken from the page's place in the master spread).
[[nodiscard]] const svgscene::Node* parent_master_page(const svgscene::Node& parent_master,
                                                       const svgscene::Node& master_spread,
                                                       int page_index, bool by_side,
                                                       bool right_to_left_binding = false);

}  // namespace idml
