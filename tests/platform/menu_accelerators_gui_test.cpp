// Accelerators under a display: key presses as a US keyboard sends them (shifted punctuation
// arrives as its shifted key value) reach the command bound to the virtual-key chord.

#include "platform/menu_accelerators.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

namespace platform {
namespace {

// Sends a key press to the window as the X server would deliver it.
bool press(GtkWidget* window, unsigned base_keyval, unsigned shifted_keyval, unsigned modifiers) {
    GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
    GdkKeymapKey* keys = nullptr;
    int n = 0;
    if (!gdk_keymap_get_entries_for_keyval(keymap, base_keyval, &keys, &n) || n == 0) return false;
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.keyval = (modifiers & GDK_SHIFT_MASK) ? shifted_keyval : base_keyval;
    event->key.state = modifiers;
    event->key.hardware_keycode = guint16(keys[0].keycode);
    event->key.group = guint8(keys[0].group);
    GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
    gdk_event_set_device(event, gdk_seat_get_keyboard(seat));
    g_free(keys);
    bool handled = gtk_window_activate_key(GTK_WINDOW(window), &event->key);
    gdk_event_free(event);
    return handled;
}

TEST(MenuAcceleratorsGui, KeyPressesRunTheirCommands) {
    if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_show_all(window);
    while (gtk_events_pending()) gtk_main_iteration();

    int ran = 0;
    void* ran_in = nullptr;
    auto table = AcceleratorTable::create(
        {{'S', true, false, true, 1010},
         {221, true, false, true, 1020},
         {187, true, false, false, 1030},
         {116, false, false, false, 1040},
         {222, true, true, true, 1050},
         {187, true, false, true, 1060}},
        [&](void* w, int command) {
            ran = command;
            ran_in = w;
        });
    ASSERT_NE(table, nullptr);
    table->attach(window);
    const struct {
        unsigned base, shifted, mods;
        int command;
    } cases[] = {
        {GDK_KEY_s, GDK_KEY_S, GDK_CONTROL_MASK | GDK_SHIFT_MASK, 1010},
        {GDK_KEY_bracketright, GDK_KEY_braceright, GDK_CONTROL_MASK | GDK_SHIFT_MASK, 1020},
        {GDK_KEY_equal, GDK_KEY_plus, GDK_CONTROL_MASK, 1030},
        {GDK_KEY_F5, GDK_KEY_F5, 0, 1040},
        {GDK_KEY_apostrophe, GDK_KEY_quotedbl, GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SHIFT_MASK,
         1050},
        {GDK_KEY_equal, GDK_KEY_plus, GDK_CONTROL_MASK | GDK_SHIFT_MASK, 1060},
        {GDK_KEY_s, GDK_KEY_S, GDK_CONTROL_MASK, 0},  // Ctrl+S is not bound here
    };
    for (const auto& c : cases) {
        ran = 0;
        EXPECT_EQ(press(window, c.base, c.shifted, c.mods), c.command != 0) << c.command;
        EXPECT_EQ(ran, c.command);
        if (c.command) {
            EXPECT_EQ(ran_in, window);
        }
    }
    table->detach(window);
    table.reset();
    gtk_widget_destroy(window);
}

}  // namespace
}  // namespace platform
