// The GTK popup menu under a display: a chosen entry answers its id after the menu has closed,
// a dismissed menu answers 0. Skips without a display; ctest runs it under Xvfb (label gui).

#include "platform/popup_menu.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <string>

namespace platform {
namespace {

GtkWidget* shown_menu() {
    GList* toplevels = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* l = toplevels; l && !found; l = l->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(l->data));
        if (child && GTK_IS_MENU(child) && gtk_widget_get_mapped(child)) found = child;
    }
    g_list_free(toplevels);
    return found;
}

struct Pick {
    std::string label;  // "" dismisses the menu
    bool done = false;
};

// Waits for the menu to map, then picks an entry by its label the way a click does.
gboolean pick_when_shown(gpointer data) {
    auto* pick = static_cast<Pick*>(data);
    GtkWidget* menu = shown_menu();
    if (!menu) return G_SOURCE_CONTINUE;
    pick->done = true;
    if (pick->label.empty()) {
        gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
        return G_SOURCE_REMOVE;
    }
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* l = items; l; l = l->next) {
        GtkWidget* box = gtk_bin_get_child(GTK_BIN(l->data));
        if (!box || !GTK_IS_BOX(box)) continue;
        GList* labels = gtk_container_get_children(GTK_CONTAINER(box));
        bool match = labels && pick->label == gtk_label_get_text(GTK_LABEL(labels->data));
        g_list_free(labels);
        if (match) {
            gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), GTK_WIDGET(l->data), TRUE);
            break;
        }
    }
    g_list_free(items);
    return G_SOURCE_REMOVE;
}

TEST(PopupMenuGui, AnswersTheChosenIdAfterTheMenuCloses) {
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 300, 200);
    gtk_widget_show_all(window);
    while (gtk_events_pending()) gtk_main_iteration();

    PopupMenu menu(3);
    menu[0].id = 1001;
    menu[0].label = "First";
    menu[0].accel_text = "Ctrl+F";
    menu[1].kind = PopupEntry::Kind::separator;
    menu[2].id = 1002;
    menu[2].label = "Second";
    menu[2].checked = true;
    menu[2].radio = true;

    for (const auto& [label, expected] : {std::pair<std::string, int>{"Second", 1002},
                                          {"First", 1001}, {"", 0}}) {
        Pick pick{label};
        guint source = g_timeout_add(20, pick_when_shown, &pick);
        EXPECT_EQ(track_popup_menu(window, menu), expected) << label;
        EXPECT_TRUE(pick.done) << label;
        if (!pick.done) g_source_remove(source);
        EXPECT_EQ(shown_menu(), nullptr);
    }
    EXPECT_EQ(track_popup_menu(window, {}), 0);
    gtk_widget_destroy(window);
}

}  // namespace
}  // namespace platform
