#include "platform/menu_accelerators.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <exception>

namespace platform {

struct AcceleratorTable::Binding {
    AcceleratorTable* table;
    int command;
};

unsigned gdk_keyval_for_virtual_key(std::uint16_t vk, bool shift) {
    // With Shift, a digit or punctuation key arrives as the character it types, and GTK matches
    // accelerators by that key value: the shifted characters of a US keyboard.
    if (shift) {
        static constexpr unsigned kShiftedDigits[] = {
            GDK_KEY_parenright, GDK_KEY_exclam,    GDK_KEY_at,       GDK_KEY_numbersign,
            GDK_KEY_dollar,     GDK_KEY_percent,   GDK_KEY_asciicircum, GDK_KEY_ampersand,
            GDK_KEY_asterisk,   GDK_KEY_parenleft};
        if (vk >= '0' && vk <= '9') return kShiftedDigits[vk - '0'];
        switch (vk) {
            case 186: return GDK_KEY_colon;
            case 187: return GDK_KEY_plus;
            case 188: return GDK_KEY_less;
            case 189: return GDK_KEY_underscore;
            case 190: return GDK_KEY_greater;
            case 191: return GDK_KEY_question;
            case 192: return GDK_KEY_asciitilde;
            case 219: return GDK_KEY_braceleft;
            case 220: return GDK_KEY_bar;
            case 221: return GDK_KEY_braceright;
            case 222: return GDK_KEY_quotedbl;
            default: break;
        }
    }
    if (vk >= 'A' && vk <= 'Z') return GDK_KEY_a + (vk - 'A');
    if (vk >= '0' && vk <= '9') return GDK_KEY_0 + (vk - '0');
    if (vk >= 112 && vk <= 135) return GDK_KEY_F1 + (vk - 112);
    switch (vk) {
        case 8: return GDK_KEY_BackSpace;
        case 9: return GDK_KEY_Tab;
        case 27: return GDK_KEY_Escape;
        case 33: return GDK_KEY_Page_Up;
        case 34: return GDK_KEY_Page_Down;
        case 35: return GDK_KEY_End;
        case 36: return GDK_KEY_Home;
        case 46: return GDK_KEY_Delete;
        case 107: return GDK_KEY_KP_Add;
        case 109: return GDK_KEY_KP_Subtract;
        // The punctuation keys as they sit on a US keyboard.
        case 186: return GDK_KEY_semicolon;
        case 187: return GDK_KEY_equal;
        case 188: return GDK_KEY_comma;
        case 189: return GDK_KEY_minus;
        case 190: return GDK_KEY_period;
        case 191: return GDK_KEY_slash;
        case 192: return GDK_KEY_grave;
        case 219: return GDK_KEY_bracketleft;
        case 220: return GDK_KEY_backslash;
        case 221: return GDK_KEY_bracketright;
        case 222: return GDK_KEY_apostrophe;
        default: return 0;
    }
}

std::unique_ptr<AcceleratorTable> AcceleratorTable::create(const std::vector<Accelerator>& entries,
                                                           Handler handler) {
    std::unique_ptr<AcceleratorTable> table(new AcceleratorTable());
    table->handler_ = std::move(handler);
    GtkAccelGroup* group = gtk_accel_group_new();
    table->group_ = group;
    for (const Accelerator& entry : entries) {
        unsigned keyval = gdk_keyval_for_virtual_key(entry.virtual_key, entry.shift);
        if (keyval == 0) continue;
        unsigned mods = (entry.ctrl ? GDK_CONTROL_MASK : 0) | (entry.alt ? GDK_MOD1_MASK : 0) |
                        (entry.shift ? GDK_SHIFT_MASK : 0);
        auto* binding = new Binding{table.get(), entry.command};
        GClosure* closure = g_cclosure_new(
            G_CALLBACK(+[](GtkAccelGroup*, GObject* window, guint, GdkModifierType, gpointer data) {
                auto* b = static_cast<Binding*>(data);
                try {
                    if (b->table->handler_) b->table->handler_(window, b->command);
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "accelerator command %d failed: %s\n", b->command,
                                 e.what());
                } catch (...) {
                    std::fprintf(stderr, "accelerator command %d failed\n", b->command);
                }
                return gboolean(TRUE);
            }),
            binding, [](gpointer data, GClosure*) { delete static_cast<Binding*>(data); });
        gtk_accel_group_connect(group, keyval, GdkModifierType(mods), GTK_ACCEL_VISIBLE, closure);
        ++table->count_;
    }
    if (table->count_ == 0) return nullptr;
    return table;
}

AcceleratorTable::~AcceleratorTable() {
    if (!group_) return;
    // A window may still hold the group; its closures point at this table, so drop them first.
    gtk_accel_group_disconnect(GTK_ACCEL_GROUP(group_), nullptr);
    g_object_unref(group_);
}

void AcceleratorTable::attach(void* gtk_window) {
    gtk_window_add_accel_group(GTK_WINDOW(gtk_window), GTK_ACCEL_GROUP(group_));
}

void AcceleratorTable::detach(void* gtk_window) {
    gtk_window_remove_accel_group(GTK_WINDOW(gtk_window), GTK_ACCEL_GROUP(group_));
}
}  // namespace platform
