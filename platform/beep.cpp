#include "platform/beep.h"

#include <gdk/gdk.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<int> g_beeps{0};

}  // namespace

void beep() {
    ++g_beeps;
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_beep(display);
}

int beep_count() { return g_beeps.load(); }

}  // namespace platform
