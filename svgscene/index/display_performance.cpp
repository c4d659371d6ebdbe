#include "svgscene/index/display_performance.h"

#include <cmath>

namespace svgscene {

namespace {

bool usable(double v) { return v > 0 && std::isfinite(v); }

}  // namespace

double DisplaySettings::greek_scale(double text_size) const {
    if (!usable(greek_below) || !usable(text_size)) return 0;
    return text_size / greek_below;
}

bool DisplaySettings::is_greeked(double text_size, double inverse_scale) const {
    if (!usable(greek_below) || !usable(text_size) || !usable(inverse_scale)) return false;
    return inverse_scale > text_size / greek_below;
}

DisplaySettings display_settings_for(int level) {
    switch (level) {
        case 0: return {0, 0, 0, false, 7.0};
        case 2: return {2, 2, 3, true, 7.0};
        default: return {1, 1, 2, true, 7.0};
    }
}

bool parse_display_level(std::string_view name, int& level) {
    if (name == "Optimized") {
        level = 0;
    } else if (name == "Typical") {
        level = 1;
    } else if (name == "HighQuality") {
        level = 2;
    } else {
        return false;
    }
    return true;
}

}  // namespace svgscene
