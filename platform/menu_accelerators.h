#pragma once
// Keyboard accelerators of the menu: virtual-key chords mapped to GDK key values (US layout for
// the punctuation keys) and bound in a GtkAccelGroup that document windows attach.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct Accelerator {
    std::uint16_t virtual_key = 0;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    int command = 0;
};

// The GDK key value a key press of a virtual-key code carries, with or without Shift (US layout
// for digits and punctuation); 0 for codes without one.
unsigned gdk_keyval_for_virtual_key(std::uint16_t virtual_key, bool shift);

// Owns one GtkAccelGroup. Lives on the UI thread; the caller owns it and destroys it when the
// menus are rebuilt or the program ends. The handler receives the GtkWindow the accelerator
// fired in (as void*) and the command id.
class AcceleratorTable {
public:
    using Handler = std::function<void(void* gtk_window, int command)>;

    // Null when no entry has a GDK key value.
    static std::unique_ptr<AcceleratorTable> create(const std::vector<Accelerator>& entries,
                                                    Handler handler);
    ~AcceleratorTable();
    AcceleratorTable(const AcceleratorTable&) = delete;
    AcceleratorTable& operator=(const AcceleratorTable&) = delete;

    std::size_t size() const { return count_; }
    // Adds the accelerators to a GtkWindow (void* keeps GTK out of this header).
    void attach(void* gtk_window);
    void detach(void* gtk_window);

    struct Binding;

private:
    AcceleratorTable() = default;
    void* group_ = nullptr;  // GtkAccelGroup*, one reference owned
    std::size_t count_ = 0;
    Handler handler_;
};

}  // namespace platform
