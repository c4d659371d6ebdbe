#include "io/export/colour_hooks.h"

#include <mutex>

namespace qv {

void install_colour_hooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        // No colour-management hook yet: the colour layer's built-in profiles convert every
        // CMYK and Lab sample. A managed conversion (ICC profiles through Little CMS) is
        // installed here, through idml::install_color_conversion_hook, when one exists.
    });
}

}  // namespace qv
