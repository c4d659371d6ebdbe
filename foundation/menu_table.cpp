#include "foundation/menu_table.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "foundation/menu_table_rows.h"
#include "platform/menu_text.h"

namespace qv {
namespace {

bool equals_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Letters and digits, and the punctuation keys: these stay free for typing unless Ctrl or Alt
// is held.
bool is_character_key(std::uint16_t vk) {
    return (vk >= 0x30 && vk <= 0x5A) || (vk >= 0xBA && vk <= 0xDF);
}

// Calls fn(chord) for every alternative of a shortcut text that parses.
template <class Fn>
void for_each_chord(const char* shortcut, Fn&& fn) {
    if (!shortcut || !*shortcut) return;
    std::string_view rest(shortcut);
    while (true) {
        std::size_t bar = rest.find('|');
        std::string alternative(rest.substr(0, bar));
        KeyChord chord;
        if (parse_key_chord(alternative.c_str(), &chord)) fn(chord);
        if (bar == std::string_view::npos) break;
        rest.remove_prefix(bar + 1);
    }
}

}  // namespace

const MenuRow* menu_command_table(std::size_t* count) {
    if (count) *count = kMenuRowCount;
    return kMenuRows;
}

std::size_t menu_row_count() { return kMenuRowCount; }

std::size_t menu_row_end(std::size_t index) {
    if (index >= kMenuRowCount) return kMenuRowCount;
    std::size_t end = index + 1;
    if (kMenuRows[index].kind != kMenuSubmenu) return end;
    while (end < kMenuRowCount && kMenuRows[end].level > kMenuRows[index].level) ++end;
    return end;
}

int command_id_for_index(int index) { return index + kFirstMenuCommandId; }

int command_index_for_id(int id) {
    int index = id - kFirstMenuCommandId;
    return index >= 0 && index < int(kMenuRowCount) ? index : -1;
}

const char* command_key_for_id(int id) {
    int index = command_index_for_id(id);
    return index < 0 ? "" : kMenuRows[index].key;
}

int command_index_by_name(const char* key) {
    if (!key || !*key) return -1;
    for (std::size_t i = 0; i < kMenuRowCount; ++i)
        if (std::strcmp(kMenuRows[i].key, key) == 0) return int(i);
    return -1;
}

std::uint16_t virtual_key_for_name(const std::string& name) {
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') return std::uint16_t(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return std::uint16_t(c);
        if (c >= '0' && c <= '9') return std::uint16_t(c);
        switch (c) {
            case ';': return 186;
            case '+':
            case '=': return 187;
            case ',': return 188;
            case '-': return 189;
            case '.': return 190;
            case '/': return 191;
            case '`': return 192;
            case '[': return 219;
            case '\\': return 220;
            case ']': return 221;
            case '\'': return 222;
            default: return 0;
        }
    }
    if (name.empty()) return 0;
    // Function keys first, so "F1".."F24" never reach the named keys.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int number = 0;
        bool digits = true;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9') { digits = false; break; }
            number = number * 10 + (name[i] - '0');
        }
        if (digits && number >= 1 && number <= 24) return std::uint16_t(111 + number);
    }
    static constexpr struct { const char* name; std::uint16_t vk; } kNamed[] = {
        {"Tab", 9},       {"Del", 46},   {"Delete", 46}, {"Esc", 27},  {"End", 35},
        {"Backspace", 8}, {"PgUp", 33},  {"PgDn", 34},   {"Home", 36}, {"Num+", 107},
        {"Num-", 109},
    };
    for (const auto& named : kNamed)
        if (equals_ascii_nocase(name, named.name)) return named.vk;
    return 0;
}

bool parse_key_chord(const char* text, KeyChord* out) {
    if (!text) return false;
    std::string_view rest(text);
    KeyChord chord;
    // A prefix counts only when something follows it, so "Ctrl+" alone is a (bad) key name.
    static constexpr std::string_view kCtrl = "Ctrl+", kAlt = "Alt+", kShift = "Shift+";
    while (true) {
        auto take = [&](std::string_view prefix) {
            if (rest.size() > prefix.size() &&
                equals_ascii_nocase(rest.substr(0, prefix.size()), prefix)) {
                rest.remove_prefix(prefix.size());
                return true;
            }
            return false;
        };
        if (take(kCtrl)) chord.ctrl = true;
        else if (take(kAlt)) chord.alt = true;
        else if (take(kShift)) chord.shift = true;
        else break;
    }
    std::string name(rest);
    chord.key = virtual_key_for_name(name);
    if (chord.key == 0) return false;
    if (name == "+") chord.shift = true;
    if (out) *out = chord;
    return true;
}

int command_index_by_shortcut(KeyChord chord, const char* except_key) {
    for (std::size_t i = 0; i < kMenuRowCount; ++i) {
        const MenuRow& row = kMenuRows[i];
        if (row.kind != kMenuCommand) continue;
        if (except_key && std::strcmp(row.key, except_key) == 0) continue;
        bool found = false;
        for_each_chord(row.shortcut(), [&](const KeyChord& c) { found = found || c == chord; });
        if (found) return int(i);
    }
    return -1;
}

std::vector<AcceleratorEntry> menu_accelerator_entries() {
    std::vector<AcceleratorEntry> entries;
    for (std::size_t i = 0; i < kMenuRowCount; ++i) {
        const MenuRow& row = kMenuRows[i];
        if (row.kind != kMenuCommand || !*row.key || (row.flags & kMenuUnavailable)) continue;
        for_each_chord(row.shortcut(), [&](const KeyChord& chord) {
            if (!chord.ctrl && !chord.alt && is_character_key(chord.key)) return;
            bool taken = std::any_of(entries.begin(), entries.end(),
                                     [&](const AcceleratorEntry& e) { return e.chord == chord; });
            if (!taken) entries.push_back({chord, command_id_for_index(int(i))});
        });
    }
    return entries;
}

std::string shortcut_display_text(const char* shortcut) {
    if (!shortcut) return {};
    std::string_view text(shortcut);
    return std::string(text.substr(0, text.find('|')));
}

int pick_access_key(const std::u16string& title, std::u16string& used) {
    for (std::size_t i = 0; i < title.size(); ++i) {
        char32_t unit = title[i];
        if (!platform::is_alphanumeric(unit)) continue;
        char16_t upper = char16_t(platform::to_upper(unit));
        if (used.find(upper) != std::u16string::npos) continue;
        used.push_back(upper);
        return int(i);
    }
    return -1;
}

const char* menu_glyph(const char* key) {
    // Sorted by key for the binary search below; icon names from the freedesktop naming set,
    // which every GTK icon theme provides.
    static constexpr struct { std::string_view key; const char* icon; } kIcons[] = {
        {"about", "help-about"},
        {"actual-size", "zoom-original"},
        {"bring-to-front", "go-top"},
        {"check-for-updates", "system-software-update"},
        {"close", "window-close"},
        {"copy", "edit-copy"},
        {"cut", "edit-cut"},
        {"delete", "edit-delete"},
        {"exit", "application-exit"},
        {"file-new", "document-new"},
        {"find-change", "edit-find-replace"},
        {"first-page", "go-first"},
        {"fit-page", "zoom-fit-best"},
        {"help", "help-browser"},
        {"last-page", "go-last"},
        {"new", "document-new"},
        {"next-page", "go-next"},
        {"open", "document-open"},
        {"open-recent", "document-open-recent"},
        {"paste", "edit-paste"},
        {"preferences", "preferences-system"},
        {"prev-page", "go-previous"},
        {"print", "document-print"},
        {"redo", "edit-redo"},
        {"save", "document-save"},
        {"save-as", "document-save-as"},
        {"select-all", "edit-select-all"},
        {"send-to-back", "go-bottom"},
        {"text-align:c", "format-justify-center"},
        {"text-align:ja", "format-justify-fill"},
        {"text-align:l", "format-justify-left"},
        {"text-align:r", "format-justify-right"},
        {"type-bold", "format-text-bold"},
        {"type-italic", "format-text-italic"},
        {"type-underline", "format-text-underline"},
        {"undo", "edit-undo"},
        {"zoom-in", "zoom-in"},
        {"zoom-out", "zoom-out"},
    };
    static constexpr const char* kDefault = "text-x-generic";
    if (!key || !*key) return kDefault;
    std::string_view wanted(key);
    if (wanted == "font-family") return "font-x-generic";
    auto it = std::lower_bound(std::begin(kIcons), std::end(kIcons), wanted,
                               [](const auto& entry, std::string_view k) { return entry.key < k; });
    if (it != std::end(kIcons) && it->key == wanted) return it->icon;
    return kDefault;
}

}  // namespace qv
