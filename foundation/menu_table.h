#pragma once
// The static main-menu table: every menu, submenu, separator and command with its key, English
// title, shortcut and flags, plus the lookups by key, id and shortcut that menus, accelerators,
// palettes and the command router use. Command ids are row index + 1000.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv {

// Row kinds.
inline constexpr std::uint8_t kMenuSubmenu = 0;
inline constexpr std::uint8_t kMenuCommand = 1;
inline constexpr std::uint8_t kMenuSeparator = 2;
inline constexpr std::uint8_t kMenuTextLine = 3;  // a disabled line of text; no row uses it

// Row flags.
inline constexpr std::uint16_t kMenuCheckable = 0x0001;
inline constexpr std::uint16_t kMenuRadio = 0x0002;
inline constexpr std::uint16_t kMenuRecentDocuments = 0x0004;
inline constexpr std::uint16_t kMenuWindowList = 0x0008;
inline constexpr std::uint16_t kMenuUpdateCheck = 0x0010;
inline constexpr std::uint16_t kMenuUnavailable = 0x0020;
inline constexpr std::uint16_t kMenuWorkspaces = 0x0040;
inline constexpr std::uint16_t kMenuScripts = 0x0080;
inline constexpr std::uint16_t kMenuFontList = 0x0100;
inline constexpr std::uint16_t kMenuDynamic = 0x0200;

inline constexpr int kFirstMenuCommandId = 1000;

// One row of the menu table. The table is a tree flattened in pre-order: a submenu row is
// followed by its subtree, i.e. every following row of a greater level.
struct MenuRow {
    std::uint8_t level;       // 0 for a top-level menu, up to 4
    std::uint8_t kind;        // kMenuSubmenu, kMenuCommand, kMenuSeparator
    const char* key;          // command key; "" for separators and placeholder rows
    const char* title;        // English title, also the localization key; "" for separators
    const char* win_shortcut; // shortcut alternatives separated by "|"; "" for none
    std::uint16_t flags;
    const char* note;         // null, or the text of an empty dynamic submenu / an unavailable row

    const char* shortcut() const { return win_shortcut; }
};

// A parsed shortcut: a virtual-key code (0 when the name is not recognised) and modifiers.
struct KeyChord {
    std::uint16_t key = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// One keyboard accelerator: a chord and the menu id it runs.
struct AcceleratorEntry {
    KeyChord chord;
    int command = 0;
};

// The first row of the table; writes the row count (619) to count when given.
const MenuRow* menu_command_table(std::size_t* count);
std::size_t menu_row_count();

// Index just past the row's subtree (index + 1 for a non-submenu row); the row count for an
// index beyond the table.
std::size_t menu_row_end(std::size_t index);

int command_id_for_index(int index);
// id - 1000 when that names a row, else -1.
int command_index_for_id(int id);
// The row's key, or "" when the id names no row.
const char* command_key_for_id(int id);
// The first row whose key equals key exactly; -1 for null, empty or unknown keys.
int command_index_by_name(const char* key);

// Parses one shortcut alternative ("Ctrl+Shift+[", "F5", "Ctrl++"). False, with out unchanged,
// when the key name is not recognised.
bool parse_key_chord(const char* text, KeyChord* out);
// The virtual-key code of a key name, 0 when not recognised.
std::uint16_t virtual_key_for_name(const std::string& name);
// The first command row (other than the rows of except_key) holding chord among its
// alternatives; -1 when none.
int command_index_by_shortcut(KeyChord chord, const char* except_key);

// The accelerators of the whole menu in table order: available command rows only, bare
// character keys left for typing, the first row keeping a chord.
std::vector<AcceleratorEntry> menu_accelerator_entries();

// The text shown beside a menu title: the first alternative, or "" for none.
std::string shortcut_display_text(const char* shortcut);

// Chooses the access key of a menu title: the position of the first letter or digit (UTF-16
// unit) whose upper case is not yet in used, which it is then appended to; -1 when none
// qualifies. The shell shares one used string over the top-level titles.
int pick_access_key(const std::u16string& title, std::u16string& used);

// The icon of a command key as a freedesktop icon-theme name; "text-x-generic" for keys
// without a matching icon, "font-x-generic" for "font-family".
const char* menu_glyph(const char* key);

}  // namespace qv
