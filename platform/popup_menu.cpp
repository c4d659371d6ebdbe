#include "platform/popup_menu.h"

#include <gtk/gtk.h>

namespace platform {
namespace {

struct Tracking {
    GMainLoop* loop = nullptr;
    int chosen = 0;
};

GtkWidget* entry_widget(const PopupEntry& entry) {
    if (entry.checked) {
        GtkWidget* item = entry.radio ? gtk_radio_menu_item_new(nullptr) : gtk_check_menu_item_new();
        gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
        return item;
    }
    return gtk_menu_item_new();
}

void fill_menu(GtkWidget* menu, const PopupMenu& entries, Tracking* tracking) {
    for (const PopupEntry& entry : entries) {
        if (entry.kind == PopupEntry::Kind::separator) {
            gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
            continue;
        }
        GtkWidget* item = entry_widget(entry);
        GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
        GtkWidget* label = gtk_label_new(entry.label.c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0.0f);
        gtk_box_pack_start(GTK_BOX(box), label, TRUE, TRUE, 0);
        if (!entry.accel_text.empty()) {
            GtkWidget* accel = gtk_label_new(entry.accel_text.c_str());
            gtk_style_context_add_class(gtk_widget_get_style_context(accel), "dim-label");
            gtk_box_pack_end(GTK_BOX(box), accel, FALSE, FALSE, 0);
        }
        gtk_container_add(GTK_CONTAINER(item), box);
        gtk_widget_set_sensitive(item, entry.enabled);
        if (entry.kind == PopupEntry::Kind::submenu) {
            GtkWidget* submenu = gtk_menu_new();
            fill_menu(submenu, entry.children, tracking);
            gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), submenu);
        } else if (entry.id != 0) {
            g_object_set_data(G_OBJECT(item), "qv-command", GINT_TO_POINTER(entry.id));
            g_signal_connect(item, "activate", G_CALLBACK(+[](GtkMenuItem* self, gpointer data) {
                                 static_cast<Tracking*>(data)->chosen = GPOINTER_TO_INT(
                                     g_object_get_data(G_OBJECT(self), "qv-command"));
                             }),
                             tracking);
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    }
}

// Opens the menu at the pointer. Without an event being handled (a menu asked for by a key or a
// script), the pointer position over the window stands in for the click.
void popup_at_pointer(GtkMenu* menu, GtkWidget* window) {
    GdkEvent* current = gtk_get_current_event();
    if (current) {
        gtk_menu_popup_at_pointer(menu, current);
        gdk_event_free(current);
        return;
    }
    GdkWindow* gdk_window = gtk_widget_get_window(window);
    if (!gdk_window) return;
    GdkSeat* seat = gdk_display_get_default_seat(gdk_window_get_display(gdk_window));
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    int x = 0, y = 0;
    if (pointer) gdk_window_get_device_position(gdk_window, pointer, &x, &y, nullptr);
    GdkRectangle at{x, y, 1, 1};
    gtk_menu_popup_at_rect(menu, gdk_window, &at, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                           nullptr);
}

}  // namespace

int track_popup_menu(void* gtk_window, const PopupMenu& entries) {
    if (!gtk_window || entries.empty() || !gdk_display_get_default()) return 0;
    Tracking tracking;
    GtkWidget* menu = gtk_menu_new();
    g_object_ref_sink(menu);
    fill_menu(menu, entries, &tracking);
    gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(gtk_window), nullptr);
    gtk_widget_show_all(menu);
    tracking.loop = g_main_loop_new(nullptr, FALSE);
    // The menu shell deactivates before it activates the chosen item, in the same dispatch, so
    // quitting here still lets the item record its id before the loop returns.
    gulong handler = g_signal_connect(menu, "deactivate", G_CALLBACK(+[](GtkMenuShell*, gpointer data) {
                                          g_main_loop_quit(static_cast<Tracking*>(data)->loop);
                                      }),
                                      &tracking);
    popup_at_pointer(GTK_MENU(menu), GTK_WIDGET(gtk_window));
    if (gtk_widget_get_visible(menu)) g_main_loop_run(tracking.loop);
    g_signal_handler_disconnect(menu, handler);
    g_main_loop_unref(tracking.loop);
    gtk_menu_detach(GTK_MENU(menu));
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    return tracking.chosen;
}

}  // namespace platform
