#pragma once
// The canvas's right-click menus: the table of thirteen named contexts, the builders that turn
// context items and main-menu rows into a popup-menu model (titles translated, shortcuts shown,
// states asked of the command router), and showing the menu under the pointer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/canvas_services.h"
#include "platform/popup_menu.h"

namespace qv {

// One item of a context menu. A submenu without key, or whose key is not a submenu row of the
// menu table, takes the following items of a greater level as its entries.
struct ContextMenuItem {
    std::uint8_t level;
    std::uint8_t kind;   // kMenuSubmenu, kMenuCommand, kMenuSeparator
    const char* key;     // a key of the menu table, or ""
    const char* title;   // null, or an English title replacing the row's
};

using MenuModel = platform::PopupMenu;

// True, with the index when asked, for one of the thirteen context names (exact match).
bool context_menu_index(const char* name, std::uint8_t* index);
// The context's items; null (count 0) for an index above 12.
const ContextMenuItem* context_menu_items(std::uint8_t index, std::size_t* count);

// Appends the children of a submenu row of the menu table.
void append_menu_rows(MenuModel& menu, int window, std::size_t row, int depth);
// Appends one command row; title replaces the row's title when not null.
void append_command_item(MenuModel& menu, int window, std::size_t row, const char* title);
// Appends context items from *cursor on, while their level is at least level.
void append_context_items(MenuModel& menu, int window, const ContextMenuItem* items,
                          std::size_t count, std::size_t* cursor, std::uint8_t level);
// Appends font-menu entries.
void append_menu_model(MenuModel& menu, const std::vector<fontmenu::Item>& items, int depth);
// Removes leading, doubled and trailing separators, in submenus too.
void tidy_menu_separators(MenuModel& menu, int depth);

// The whole menu of a named context (an unknown name gives the pasteboard menu); empty for an
// empty name.
MenuModel build_context_menu(int window, const std::string& context);

// Registers (or, with an empty function, removes) the function that names the context under a
// canvas point of a window. UI thread only.
void set_context_resolver(int window, std::function<std::string(double x, double y)> resolver);
// The context name for a right click at (x, y): the resolver's answer, "pasteboard" without one.
std::string canvas_context_at(int window, double x, double y);

// Shows the right-click menu of a window's canvas and runs the chosen command after it closes.
void show_canvas_context_menu(int window, double x, double y);
// The same for a named context.
void show_context_menu(int window, const std::string& context);

}  // namespace qv
