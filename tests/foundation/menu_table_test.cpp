// The static menu table: its shape, the lookups by key and id, shortcut parsing and the
// accelerators it yields.

#include "foundation/menu_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "foundation/menu_accelerators.h"

namespace qv {
namespace {

TEST(MenuTable, HasTheDocumentedShape) {
    std::size_t count = 0;
    const MenuRow* rows = menu_command_table(&count);
    ASSERT_EQ(count, 619u);
    int top = 0, submenus = 0, commands = 0, separators = 0, checkable = 0, radio = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const MenuRow& row = rows[i];
        if (row.level == 0) ++top;
        if (row.kind == kMenuSubmenu) ++submenus;
        if (row.kind == kMenuCommand) ++commands;
        if (row.kind == kMenuSeparator) ++separators;
        if (row.flags & kMenuCheckable) ++checkable;
        if (row.flags & kMenuRadio) ++radio;
        // Pre-order: a level rises by one at most, and only right after a submenu row.
        if (i > 0 && row.level > rows[i - 1].level) {
            EXPECT_EQ(row.level, rows[i - 1].level + 1) << i;
            EXPECT_EQ(rows[i - 1].kind, kMenuSubmenu) << i;
        }
        EXPECT_EQ(*row.title == '\0', row.kind == kMenuSeparator || *row.key == '\0') << i;
    }
    EXPECT_EQ(top, 10);
    EXPECT_EQ(submenus, 75);
    EXPECT_EQ(commands, 445);
    EXPECT_EQ(separators, 99);
    EXPECT_EQ(checkable, 77);
    EXPECT_EQ(radio, 18);
    EXPECT_EQ(menu_row_end(0), 42u);
    EXPECT_STREQ(rows[42].key, "edit");
}

TEST(MenuTable, FlagsAndNotesOfTellingRows) {
    const struct {
        const char* key;
        std::uint16_t flags;
        const char* note;
    } cases[] = {
        {"open-recent", kMenuRecentDocuments, nullptr},
        {"file-scripts", kMenuScripts, nullptr},
        {"toggle-scripts-palette", 0, nullptr},  // the File menu row is not checkable
        {"window-workspace", kMenuWorkspaces, nullptr},
        {"check-for-updates", kMenuUpdateCheck, nullptr},
        {"toggle-full-preview", kMenuRadio, nullptr},
        {"set-object-display-performance:Default", kMenuRadio, nullptr},
        {"view-rulers", kMenuCheckable, nullptr},
        {"type-font-all-fonts", kMenuFontList, nullptr},
        {"show-conveyor", kMenuUnavailable, "No Content Conveyor in this app"},
        {"lock-column-guides", kMenuUnavailable, "Set in Layout \u25b8 Margins and Columns\u2026"},
        {"edit-views", kMenuUnavailable, nullptr},
        {"edit-edit-with", kMenuDynamic, "No Original to Edit"},
        {"type-language-advanced-named-grids", kMenuDynamic, "No Named Grids in This Document"},
    };
    const MenuRow* rows = menu_command_table(nullptr);
    for (const auto& c : cases) {
        int i = command_index_by_name(c.key);
        ASSERT_GE(i, 0) << c.key;
        EXPECT_EQ(rows[i].flags, c.flags) << c.key;
        EXPECT_STREQ(rows[i].note, c.note) << c.key;
    }
    int unavailable = 0, placeholders = 0;
    for (std::size_t i = 0; i < menu_row_count(); ++i) {
        if (rows[i].flags & kMenuUnavailable) ++unavailable;
        if (rows[i].kind == kMenuCommand && !*rows[i].key) ++placeholders;
    }
    EXPECT_EQ(unavailable, 12);
    EXPECT_EQ(placeholders, 3);
}

TEST(MenuTable, LookupsByKeyIdAndRow) {
    int type_row = command_index_by_name("toggle-character-palette");
    ASSERT_GE(type_row, 0);
    // The first of the two rows (Type menu) is the one every lookup finds.
    int second = -1;
    for (std::size_t i = type_row + 1; i < menu_row_count(); ++i)
        if (std::strcmp(menu_command_table(nullptr)[i].key, "toggle-character-palette") == 0)
            second = int(i);
    EXPECT_GT(second, type_row);
    EXPECT_LT(type_row, command_index_by_name("window"));
    EXPECT_GT(second, command_index_by_name("window"));

    EXPECT_EQ(command_index_by_name(nullptr), -1);
    EXPECT_EQ(command_index_by_name(""), -1);
    EXPECT_EQ(command_index_by_name("no-such-command"), -1);
    EXPECT_STREQ(command_key_for_id(999), "");
    EXPECT_STREQ(command_key_for_id(1619), "");
    EXPECT_STREQ(command_key_for_id(1000), "file");
    EXPECT_EQ(command_index_for_id(1618), 618);
    EXPECT_EQ(command_index_for_id(1619), -1);
    EXPECT_EQ(command_id_for_index(5), 1005);

    int save = command_index_by_name("save");
    EXPECT_EQ(menu_row_end(save), std::size_t(save) + 1);
    EXPECT_EQ(menu_row_end(618), 619u);
    EXPECT_EQ(menu_row_end(5000), 619u);
}

TEST(MenuTable, ParsesShortcutAlternatives) {
    struct Case {
        const char* text;
        bool ok;
        KeyChord chord;
    };
    const Case cases[] = {
        {"Ctrl+Shift+[", true, {219, true, false, true}},
        {"ctrl+alt+;", true, {186, true, true, false}},
        {"Ctrl++", true, {187, true, false, true}},
        {"Ctrl+=", true, {187, true, false, false}},
        {"W", true, {'W', false, false, false}},
        {"f", true, {'F', false, false, false}},
        {"Shift+F7", true, {118, false, false, true}},
        {"F24", true, {135, false, false, false}},
        {"F25", false, {}},
        {"F0", false, {}},
        {"Fx", false, {}},
        {"Shift+PGUP", true, {33, false, false, true}},
        {"Ctrl+Num-", true, {109, true, false, false}},
        {"Ctrl+\\", true, {220, true, false, false}},
        {"Ctrl+", false, {}},
        {"Ctrl+Space", false, {}},
        {"", false, {}},
        {nullptr, false, {}},
    };
    for (const Case& c : cases) {
        KeyChord out{77, true, true, true};
        const KeyChord untouched = out;
        bool ok = parse_key_chord(c.text, &out);
        EXPECT_EQ(ok, c.ok) << (c.text ? c.text : "null");
        EXPECT_EQ(out, c.ok ? c.chord : untouched) << (c.text ? c.text : "null");
    }
}

TEST(MenuTable, FindsTheCommandBehindAChord) {
    int save_as = command_index_by_name("save-as");
    EXPECT_EQ(command_index_by_shortcut({'S', true, false, true}, nullptr), save_as);
    EXPECT_EQ(command_index_by_shortcut({'S', true, false, true}, "save-as"), -1);
    // The reverse walk does not skip unavailable rows or bare letters.
    EXPECT_EQ(command_index_by_shortcut({'W', true, false, true}, nullptr),
              command_index_by_name("hide-template"));
    EXPECT_EQ(command_index_by_shortcut({'W', false, false, false}, nullptr),
              command_index_by_name("toggle-full-preview"));
    EXPECT_EQ(command_index_by_shortcut({'T', true, false, false}, nullptr),
              command_index_by_name("toggle-character-palette"));
    EXPECT_EQ(command_index_by_shortcut({'9', true, true, true}, nullptr), -1);
}

TEST(MenuTable, YieldsOneHundredTwentyFourAccelerators) {
    auto entries = menu_accelerator_entries();
    EXPECT_EQ(entries.size(), 124u);
    std::set<int> ids;
    for (const auto& e : entries) {
        ids.insert(e.command);
        EXPECT_FALSE(!e.chord.ctrl && !e.chord.alt &&
                     ((e.chord.key >= 0x30 && e.chord.key <= 0x5A) || e.chord.key >= 0xBA))
            << command_key_for_id(e.command);
    }
    auto id_of = [](const char* key) { return command_id_for_index(command_index_by_name(key)); };
    auto command_for = [&](KeyChord chord) {
        for (const auto& e : entries)
            if (e.chord == chord) return e.command;
        return 0;
    };
    EXPECT_EQ(command_for({'T', true, false, false}), id_of("toggle-character-palette"));
    EXPECT_EQ(command_for({116, false, false, false}), id_of("toggle-swatches-palette"));  // F5
    EXPECT_EQ(command_for({118, false, false, true}), id_of("toggle-align-palette"));  // Shift+F7
    EXPECT_EQ(command_for({'W', false, false, false}), 0);
    EXPECT_FALSE(ids.count(id_of("hide-template")));
    EXPECT_FALSE(ids.count(id_of("release-guides")));

    auto table = build_accelerator_table(nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->size(), 124u);
}

TEST(MenuTable, ShortcutDisplayAndAccessKeys) {
    EXPECT_EQ(shortcut_display_text(nullptr), "");
    EXPECT_EQ(shortcut_display_text(""), "");
    EXPECT_EQ(shortcut_display_text("Ctrl+S|F2"), "Ctrl+S");
    EXPECT_EQ(shortcut_display_text("Ctrl+Alt+;"), "Ctrl+Alt+;");

    std::u16string used;
    EXPECT_EQ(pick_access_key(u"File", used), 0);
    EXPECT_EQ(used, u"F");
    EXPECT_EQ(pick_access_key(u"Font", used), 1);
    EXPECT_EQ(used, u"FO");
    EXPECT_EQ(pick_access_key(u"\u00e4rger", used), 0);  // a translated title: Ä counts
    EXPECT_EQ(used, u"FO\u00c4");
    EXPECT_EQ(pick_access_key(u"…", used), -1);
    EXPECT_EQ(pick_access_key(u"OF", used), -1);
}

TEST(MenuTable, IconNamesForCommandKeys) {
    EXPECT_STREQ(menu_glyph("open"), "document-open");
    EXPECT_STREQ(menu_glyph("zoom-out"), "zoom-out");
    EXPECT_STREQ(menu_glyph("about"), "help-about");
    EXPECT_STREQ(menu_glyph("font-family"), "font-x-generic");
    EXPECT_STREQ(menu_glyph(nullptr), "text-x-generic");
    EXPECT_STREQ(menu_glyph("toggle-layers-palette"), "text-x-generic");
}

}  // namespace
}  // namespace qv
