#pragma once
// The visibility and lock flags of a page item as the item writers read them.

#include <string>

#include "idml/model/page_item_model.h"

namespace idml::proxy {

// False only when `Visible` is exactly "false".
[[nodiscard]] bool is_visible_attr(const PageItemModel& item);
// True only when `Locked` is exactly "true".
[[nodiscard]] bool is_locked_attr(const PageItemModel& item);

}  // namespace idml::proxy
