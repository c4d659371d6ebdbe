#include "io/export/colour_hooks.h"

#include <mutex>

namespace qv {

void install_colour_hooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The colour layer's conversion hook is installed here once that layer provides one;
        // until then the projection converts with its built-in defaults.
    });
}

}  // namespace qv
