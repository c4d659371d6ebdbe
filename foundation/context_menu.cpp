#include "foundation/context_menu.h"

#include <map>

#include "foundation/command_router.h"
#include "foundation/menu_table.h"
#include "foundation/localization.h"
#include "foundation/text_encoding.h"

namespace qv {
namespace {

using platform::PopupEntry;

constexpr int kMaxRowDepth = 6;        // nesting of main-menu submenus followed
constexpr int kMaxFontModelDepth = 3;  // nesting of font-menu entries shown as submenus
constexpr int kMaxTidyDepth = 7;

// Menu titles in the UI language ("Document…" needs only its stem in the catalogue).
std::string translated(const char* english) { return to_narrow(tr_wstring(english)); }

const MenuRow& row_at(std::size_t row) { return menu_command_table(nullptr)[row]; }

PopupEntry separator() {
    PopupEntry entry;
    entry.kind = PopupEntry::Kind::separator;
    return entry;
}

PopupEntry disabled_text(const char* english) {
    PopupEntry entry;
    entry.label = translated(english);
    entry.enabled = false;
    return entry;
}

PopupEntry submenu(const char* english, MenuModel children) {
    PopupEntry entry;
    entry.kind = PopupEntry::Kind::submenu;
    entry.label = translated(english);
    entry.children = std::move(children);
    return entry;
}

std::map<int, std::function<std::string(double, double)>>& resolvers() {
    static std::map<int, std::function<std::string(double, double)>> map;
    return map;
}

void show_built_menu(int window, const std::string& context) {
    if (context.empty()) return;
    void* handle = window_handle(window);
    if (!handle) return;
    MenuModel menu = build_context_menu(window, context);
    if (menu.empty()) return;
    int chosen = platform::track_popup_menu(handle, menu);
    if (chosen != 0) run_command(window, unsigned(chosen));
}

}  // namespace

void append_command_item(MenuModel& menu, int window, std::size_t row, const char* title) {
    const MenuRow& r = row_at(row);
    unsigned id = unsigned(command_id_for_index(int(row)));
    PopupEntry entry;
    entry.id = int(id);
    std::string dynamic = command_dynamic_title(window, id);
    entry.label = !dynamic.empty() ? dynamic : translated(title ? title : r.title);
    entry.accel_text = shortcut_display_text(r.shortcut());
    entry.enabled = command_enabled(window, id);
    entry.checked = command_checked(window, id);
    entry.radio = entry.checked && (r.flags & kMenuRadio);
    menu.push_back(std::move(entry));
}

void append_menu_rows(MenuModel& menu, int window, std::size_t row, int depth) {
    const std::size_t end = menu_row_end(row);
    for (std::size_t child = row + 1; child < end; child = menu_row_end(child)) {
        const MenuRow& r = row_at(child);
        switch (r.kind) {
            case kMenuCommand:
                if (*r.title) append_command_item(menu, window, child, nullptr);
                else if (r.flags & kMenuFontList)
                    append_menu_model(menu, fontmenu::inline_font_items(window), 0);
                break;  // other title-less rows (the window list) add nothing here
            case kMenuSeparator:
                menu.push_back(separator());
                break;
            case kMenuTextLine:
                menu.push_back(disabled_text(r.title));
                break;
            case kMenuSubmenu: {
                MenuModel children;
                if (r.flags & kMenuFontList)
                    append_menu_model(children, fontmenu::all_fonts_items(window), 0);
                else if (depth < kMaxRowDepth)
                    append_menu_rows(children, window, child, depth + 1);
                if (children.empty()) children.push_back(disabled_text(r.note ? r.note : "(empty)"));
                menu.push_back(submenu(r.title, std::move(children)));
                break;
            }
            default:
                break;
        }
    }
}

void append_context_items(MenuModel& menu, int window, const ContextMenuItem* items,
                          std::size_t count, std::size_t* cursor, std::uint8_t level) {
    while (*cursor < count && items[*cursor].level >= level) {
        const ContextMenuItem& item = items[(*cursor)++];
        if (item.kind == kMenuSeparator) {
            menu.push_back(separator());
            continue;
        }
        int row = command_index_by_name(item.key);
        const char* label = item.title ? item.title : row >= 0 ? row_at(row).title : "";
        if (item.kind == kMenuCommand) {
            if (row >= 0) append_command_item(menu, window, std::size_t(row), item.title);
            else menu.push_back(disabled_text(label));
            continue;
        }
        MenuModel children;
        if (row < 0 || row_at(row).kind != kMenuSubmenu)
            append_context_items(children, window, items, count, cursor, std::uint8_t(level + 1));
        else
            append_menu_rows(children, window, std::size_t(row), 0);
        // Inside a context menu an empty submenu says "(empty)", never the row's own note.
        if (children.empty()) children.push_back(disabled_text("(empty)"));
        menu.push_back(submenu(label, std::move(children)));
    }
}

void append_menu_model(MenuModel& menu, const std::vector<fontmenu::Item>& items, int depth) {
    for (const fontmenu::Item& item : items) {
        if (item.separator) {
            menu.push_back(separator());
            continue;
        }
        PopupEntry entry;
        entry.label = item.title;
        entry.enabled = item.enabled;
        entry.checked = item.checked;
        if (!item.children.empty() && depth <= kMaxFontModelDepth) {
            entry.kind = PopupEntry::Kind::submenu;
            append_menu_model(entry.children, item.children, depth + 1);
        } else {
            entry.id = item.command;
            if (item.command == 0) entry.enabled = false;
        }
        menu.push_back(std::move(entry));
    }
}

void tidy_menu_separators(MenuModel& menu, int depth) {
    bool after_separator = true;
    for (std::size_t i = 0; i < menu.size();) {
        bool is_separator = menu[i].kind == PopupEntry::Kind::separator;
        if (is_separator && after_separator) {
            menu.erase(menu.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (menu[i].kind == PopupEntry::Kind::submenu && depth < kMaxTidyDepth)
            tidy_menu_separators(menu[i].children, depth + 1);
        after_separator = is_separator;
        ++i;
    }
    if (!menu.empty() && menu.back().kind == PopupEntry::Kind::separator) menu.pop_back();
}

MenuModel build_context_menu(int window, const std::string& context) {
    MenuModel menu;
    if (context.empty()) return menu;
    std::uint8_t index = 0;
    if (!context_menu_index(context.c_str(), &index)) index = 0;  // unknown: the pasteboard
    std::size_t count = 0;
    const ContextMenuItem* items = context_menu_items(index, &count);
    if (!items || count == 0) return menu;
    std::size_t cursor = 0;
    append_context_items(menu, window, items, count, &cursor, items[0].level);
    tidy_menu_separators(menu, 0);
    return menu;
}

void set_context_resolver(int window, std::function<std::string(double, double)> resolver) {
    if (resolver) resolvers()[window] = std::move(resolver);
    else resolvers().erase(window);
}

std::string canvas_context_at(int window, double x, double y) {
    auto it = resolvers().find(window);
    if (it != resolvers().end() && it->second) return it->second(x, y);
    return "pasteboard";
}

void show_canvas_context_menu(int window, double x, double y) {
    show_built_menu(window, canvas_context_at(window, x, y));
}

void show_context_menu(int window, const std::string& context) { show_built_menu(window, context); }

}  // namespace qv
