#pragma once
// A portable popup-menu model and its display as a GTK popup menu at the pointer. The menu code
// builds the model headless; showing it runs a nested main loop until the menu closes.

#include <string>
#include <vector>

namespace platform {

struct PopupEntry {
    enum class Kind { command, separator, submenu };
    Kind kind = Kind::command;
    int id = 0;               // command id answered when chosen; 0 for none
    std::string label;        // UTF-8
    std::string accel_text;   // shortcut shown at the right edge; "" for none
    bool enabled = true;
    bool checked = false;
    bool radio = false;       // a checked entry shows a bullet instead of a check mark
    std::vector<PopupEntry> children;  // the entries of a submenu
};

using PopupMenu = std::vector<PopupEntry>;

// Shows the menu at the pointer over gtk_window (a GtkWindow*), waits until it closes and
// answers the chosen command id, 0 when it was dismissed or could not be shown. UI thread only.
int track_popup_menu(void* gtk_window, const PopupMenu& menu);

}  // namespace platform
