#include "projection/items/item_flags.h"

namespace idml::proxy {

bool is_visible_attr(const PageItemModel& item) { return item.attr("Visible") != "false"; }

bool is_locked_attr(const PageItemModel& item) { return item.attr("Locked") == "true"; }

}  // namespace idml::proxy
