#pragma once
// The master page that governs a page, and its counterpart on a parent master: the two
// questions the text layer asks of the document model.

#include <cstdint>

#include "idml/model/page_item_model.h"

namespace idml {

// The page of `master_spread` that governs page `page_index` of `spread`: with `by_side`, when
// the page has a side in its spread (its BindingLocation, else the pages' geometry; mirrored for
// a right-to-left page binding) and the master has more than one page, the master's first page
// on that side; otherwise the page at the same index, clamped to the master's last page.
[[nodiscard]] PageModel governing_master_page(const MasterSpreadModel& master_spread,
                                              const SpreadModel& spread, std::int32_t page_index,
                                              bool by_side);

// The page of `parent_master` that corresponds to page `page_index` of `master_spread`, by the
// same rule, the side taken from the page's place in the master spread.
[[nodiscard]] PageModel parent_master_page(const MasterSpreadModel& parent_master,
                                           const MasterSpreadModel& master_spread,
                                           std::int32_t page_index, bool by_side);

}  // namespace idml
