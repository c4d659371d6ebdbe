#pragma once
// Builds the GTK accelerator group of the whole main menu from the menu table. The shell builds
// it at start-up and again whenever it rebuilds its menus, replacing the previous one.

#include <memory>

#include "platform/menu_accelerators.h"

namespace qv {

// Null when the table would be empty. The handler receives the GtkWindow and the command id.
std::unique_ptr<platform::AcceleratorTable> build_accelerator_table(
    platform::AcceleratorTable::Handler handler);

}  // namespace qv
