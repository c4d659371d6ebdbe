// Context menus built headless: all thirteen contexts, separator tidying, empty submenus,
// radio and check marks, states and titles from the command router, and the resolver rules.

#include "foundation/context_menu.h"

#include <gtest/gtest.h>

#include "foundation/localization.h"
#include "foundation/menu_table.h"
#include "foundation/message_catalogue.h"
#include "tests/foundation/menu_fakes.h"

namespace qv {
namespace {

using platform::PopupEntry;
using Kind = PopupEntry::Kind;

const PopupEntry* find_label(const MenuModel& menu, const std::string& label) {
    for (const PopupEntry& e : menu)
        if (e.label == label) return &e;
    return nullptr;
}

// No separator first, last or next to another, at any depth; no unnamed entries.
void expect_tidy(const MenuModel& menu, const std::string& where) {
    for (std::size_t i = 0; i < menu.size(); ++i) {
        const PopupEntry& e = menu[i];
        if (e.kind == Kind::separator) {
            EXPECT_NE(i, 0u) << where;
            EXPECT_NE(i + 1, menu.size()) << where;
            if (i > 0) {
                EXPECT_NE(menu[i - 1].kind, Kind::separator) << where;
            }
        } else {
            EXPECT_FALSE(e.label.empty()) << where << " #" << i;
        }
        if (e.kind == Kind::submenu) {
            EXPECT_FALSE(e.children.empty()) << where << " > " << e.label;
            expect_tidy(e.children, where + " > " + e.label);
        }
    }
}

TEST(ContextMenu, TableNamesThirteenContextsOfKnownKeys) {
    const struct {
        const char* name;
        std::size_t items;
    } contexts[] = {{"pasteboard", 41}, {"shape", 29},        {"group", 28},
                    {"textPath", 30},   {"textFrame", 33},    {"graphicFrame", 33},
                    {"emptyFrame", 30}, {"tableCell", 29},    {"textCaret", 24},
                    {"tableCellText", 46}, {"guide", 18},     {"lockedObject", 18},
                    {"masterItem", 15}};
    for (std::size_t i = 0; i < std::size(contexts); ++i) {
        std::uint8_t index = 99;
        ASSERT_TRUE(context_menu_index(contexts[i].name, &index)) << contexts[i].name;
        EXPECT_EQ(index, i);
        std::size_t count = 0;
        const ContextMenuItem* items = context_menu_items(index, &count);
        ASSERT_NE(items, nullptr);
        EXPECT_EQ(count, contexts[i].items) << contexts[i].name;
        EXPECT_EQ(items[0].level, 0);
        for (std::size_t k = 0; k < count; ++k) {
            const ContextMenuItem& item = items[k];
            if (item.kind == kMenuSeparator) continue;
            if (!*item.key) {
                EXPECT_EQ(item.kind, kMenuSubmenu);
                EXPECT_NE(item.title, nullptr);
                continue;
            }
            int row = command_index_by_name(item.key);
            ASSERT_GE(row, 0) << item.key;
            EXPECT_EQ(menu_command_table(nullptr)[row].kind, item.kind) << item.key;
        }
    }
    EXPECT_FALSE(context_menu_index("Pasteboard", nullptr));
    EXPECT_FALSE(context_menu_index(nullptr, nullptr));
    std::size_t count = 7;
    EXPECT_EQ(context_menu_items(13, &count), nullptr);
    EXPECT_EQ(count, 0u);
}

TEST(ContextMenu, EveryContextBuildsTidy) {
    test::FakeRouter router;
    test::FakeCanvas canvas;
    for (std::uint8_t i = 0; i < 13; ++i) {
        std::size_t count = 0;
        context_menu_items(i, &count);
        const char* names[] = {"pasteboard", "shape",       "group",         "textPath",
                               "textFrame",  "graphicFrame", "emptyFrame",   "tableCell",
                               "textCaret",  "tableCellText", "guide",       "lockedObject",
                               "masterItem"};
        MenuModel menu = build_context_menu(1, names[i]);
        ASSERT_FALSE(menu.empty()) << names[i];
        expect_tidy(menu, names[i]);
    }
    // The table-cell text menu drops the frame items of the caret menu without leaving two
    // separators in a row; spot-check its tail.
    MenuModel menu = build_context_menu(1, "tableCellText");
    EXPECT_EQ(menu.back().label, "Show Hidden Characters");
}

TEST(ContextMenu, StatesTitlesAndShortcutsComeFromTheRouter) {
    test::FakeRouter router;
    router.enabled = {"paste"};
    router.titles["paste-in-place"] = "Paste Here";
    MenuModel menu = build_context_menu(1, "pasteboard");
    ASSERT_GE(menu.size(), 5u);
    EXPECT_EQ(menu[0].label, "Paste");
    EXPECT_EQ(menu[0].accel_text, "Ctrl+V");
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_EQ(menu[0].id, command_id_for_index(command_index_by_name("paste")));
    EXPECT_EQ(menu[1].label, "Paste Here");
    EXPECT_FALSE(menu[1].enabled);
    EXPECT_EQ(menu[4].kind, Kind::separator);
    // A submenu of disabled commands still lists them.
    const PopupEntry* zoom = find_label(menu, "Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_TRUE(zoom->enabled);
    ASSERT_EQ(zoom->children.size(), 5u);
    for (const PopupEntry& e : zoom->children) EXPECT_FALSE(e.enabled) << e.label;
}

TEST(ContextMenu, RadioRowsShowBulletsCheckableRowsChecks) {
    test::FakeRouter router;
    router.checked = {"screen-mode-bleed", "toggle-show-grid", "view-rulers"};
    MenuModel menu = build_context_menu(1, "pasteboard");
    const PopupEntry* mode = find_label(menu, "Screen Mode");
    ASSERT_NE(mode, nullptr);
    const struct {
        const char* label;
        bool checked, radio;
    } modes[] = {{"Normal", false, false}, {"Preview", false, false}, {"Bleed", true, true},
                 {"Slug", false, false}};
    ASSERT_EQ(mode->children.size(), std::size(modes));
    for (std::size_t i = 0; i < std::size(modes); ++i) {
        EXPECT_EQ(mode->children[i].label, modes[i].label);
        EXPECT_EQ(mode->children[i].checked, modes[i].checked) << modes[i].label;
        EXPECT_EQ(mode->children[i].radio, modes[i].radio) << modes[i].label;
    }
    const PopupEntry* rulers = find_label(menu, "Rulers");
    ASSERT_NE(rulers, nullptr);
    EXPECT_TRUE(rulers->checked);
    EXPECT_FALSE(rulers->radio);
    const PopupEntry* grid = find_label(find_label(menu, "Grids")->children, "Grid");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->checked);
    EXPECT_FALSE(grid->radio);
}

TEST(ContextMenu, EmptySubmenusSayEmptyInContextsAndTheirNoteInMenus) {
    test::FakeRouter router;
    test::FakeCanvas canvas;
    MenuModel frame = build_context_menu(1, "graphicFrame");
    const PopupEntry* edit_with = find_label(frame, "Edit With");
    ASSERT_NE(edit_with, nullptr);
    ASSERT_EQ(edit_with->children.size(), 1u);
    EXPECT_EQ(edit_with->children[0].label, "(empty)");
    EXPECT_FALSE(edit_with->children[0].enabled);

    MenuModel edit_menu;
    append_menu_rows(edit_menu, 1, std::size_t(command_index_by_name("edit")), 0);
    edit_with = find_label(edit_menu, "Edit With");
    ASSERT_NE(edit_with, nullptr);
    ASSERT_EQ(edit_with->children.size(), 1u);
    EXPECT_EQ(edit_with->children[0].label, "No Original to Edit");

    // The font list rows: inline families in place, "All Fonts" from the fonts UI.
    canvas.inline_fonts = {{"Serif", 42001, false, true, true, {}}, {"", 0, true, true, false, {}}};
    MenuModel caret = build_context_menu(1, "textCaret");
    const PopupEntry* font = find_label(caret, "Font");
    ASSERT_NE(font, nullptr);
    ASSERT_GE(font->children.size(), 3u);
    EXPECT_EQ(font->children[0].label, "Serif");
    EXPECT_EQ(font->children[0].id, 42001);
    EXPECT_TRUE(font->children[0].checked);
    EXPECT_EQ(font->children.back().label, "All Fonts");
    EXPECT_EQ(font->children.back().children[0].label, "(empty)");
}

TEST(ContextMenu, TitlesAreTranslated) {
    auto catalogue = MessageCatalogue::parse(
        "key\tde\n(empty)\t(leer)\nEdit With\tBearbeiten mit\nPlace\tPlatzieren\n");
    ASSERT_TRUE(catalogue.ok()) << catalogue.error();
    if (!install_message_catalogue(std::move(catalogue.value())).ok())
        GTEST_SKIP() << "another catalogue is installed in this process";
    apply_ui_language("de");
    test::FakeRouter router;
    MenuModel frame = build_context_menu(1, "graphicFrame");
    MenuModel empty_frame = build_context_menu(1, "emptyFrame");
    apply_ui_language("en");
    const PopupEntry* edit_with = find_label(frame, "Bearbeiten mit");
    ASSERT_NE(edit_with, nullptr);
    EXPECT_EQ(edit_with->children[0].label, "(leer)");
    // "Place…" needs only its stem in the catalogue.
    EXPECT_NE(find_label(empty_frame, "Platzieren\u2026"), nullptr);
}

TEST(ContextMenu, FontModelNestsThreeDeepAndDisablesIdlessEntries) {
    fontmenu::Item leaf{"Bold", 0, false, true, true, {}};
    fontmenu::Item d4{"Four", 4, false, true, false, {leaf}};
    fontmenu::Item d3{"Three", 3, false, true, false, {d4}};
    fontmenu::Item d2{"Two", 2, false, true, false, {d3}};
    fontmenu::Item d1{"One", 1, false, true, false, {d2}};
    fontmenu::Item top{"Top", 0, false, true, false, {d1}};
    MenuModel menu;
    append_menu_model(menu, {top}, 0);
    const PopupEntry* e = &menu[0];
    for (int depth = 0; depth <= 3; ++depth) {
        ASSERT_EQ(e->kind, Kind::submenu) << depth;
        e = &e->children[0];
    }
    // Depth 4 is shown flat with its own id; an id-less entry is disabled but keeps its check.
    EXPECT_EQ(e->kind, Kind::command);
    EXPECT_EQ(e->id, 4);
    MenuModel flat;
    append_menu_model(flat, {leaf}, 0);
    EXPECT_FALSE(flat[0].enabled);
    EXPECT_TRUE(flat[0].checked);
}

TEST(ContextMenu, TidiesSeparators) {
    auto sep = [] {
        PopupEntry e;
        e.kind = Kind::separator;
        return e;
    };
    auto item = [](const char* l) {
        PopupEntry e;
        e.label = l;
        return e;
    };
    const struct {
        MenuModel in;
        std::vector<std::string> out;  // "|" for a separator
    } cases[] = {
        {{sep(), item("a"), sep(), sep(), item("b"), sep()}, {"a", "|", "b"}},
        {{sep(), sep()}, {}},
        {{item("a"), item("b")}, {"a", "b"}},
        {{item("a"), sep(), sep(), sep()}, {"a"}},
    };
    for (const auto& c : cases) {
        MenuModel menu = c.in;
        tidy_menu_separators(menu, 0);
        std::vector<std::string> got;
        for (const auto& e : menu) got.push_back(e.kind == Kind::separator ? "|" : e.label);
        EXPECT_EQ(got, c.out);
    }
    PopupEntry sub = item("sub");
    sub.kind = Kind::submenu;
    sub.children = {sep(), item("x"), sep()};
    MenuModel nested{sub};
    tidy_menu_separators(nested, 0);
    EXPECT_EQ(nested[0].children.size(), 1u);
}

TEST(ContextMenu, ResolverChoosesTheContext) {
    test::FakeRouter router;
    EXPECT_EQ(canvas_context_at(3, 1, 1), "pasteboard");
    set_context_resolver(3, [](double x, double) { return x > 10 ? "shape" : x > 5 ? "nonsense" : ""; });
    EXPECT_EQ(canvas_context_at(3, 20, 0), "shape");
    EXPECT_EQ(canvas_context_at(3, 0, 0), "");
    EXPECT_TRUE(build_context_menu(3, canvas_context_at(3, 0, 0)).empty());
    // An unknown name shows the pasteboard menu.
    EXPECT_EQ(build_context_menu(3, canvas_context_at(3, 7, 0))[0].label, "Paste");
    EXPECT_EQ(build_context_menu(3, "shape")[0].label, "Cut");
    set_context_resolver(3, nullptr);
    EXPECT_EQ(canvas_context_at(3, 20, 0), "pasteboard");
    // Without a window handle nothing is shown and nothing runs.
    router.enabled = {"paste"};
    show_canvas_context_menu(3, 0, 0);
    show_context_menu(3, "shape");
    EXPECT_TRUE(router.ran.empty());
}

}  // namespace
}  // namespace qv
