#pragma once
// The constant rows behind menu_command_table(); only the menu table code reads them directly.

#include <cstddef>

#include "foundation/menu_table.h"

namespace qv {

inline constexpr std::size_t kMenuRowCount = 619;
extern const MenuRow kMenuRows[kMenuRowCount];

}  // namespace qv
