#pragma once
// The three display performance levels of the canvas and the drawing choices each one makes
// (image quality, transparency, anti-aliasing, greeking). Read by the renderer and the view.

#include <cstdint>
#include <string_view>

namespace svgscene {

enum class DisplayLevel : std::int32_t { optimized = 0, typical = 1, high_quality = 2 };

struct DisplaySettings {
    std::int32_t raster = 1;        // placed images; 2 resamples reduced images with a cubic filter
    std::int32_t vector = 1;        // vector content
    std::int32_t transparency = 2;  // 0 ignores object opacity
    bool anti_aliasing = true;
    double greek_below = 7.0;  // on-screen text size in points below which text is greeked

    // Size relative to the greeking threshold; 0 when either is not a usable (positive, finite)
    // value.
    [[nodiscard]] double greek_scale(double text_size) const;
    // True when text of this size drawn at 1 / inverse_scale is smaller than the threshold.
    [[nodiscard]] bool is_greeked(double text_size, double inverse_scale) const;
};

// The record of a level; any level other than 0 and 2 gives the Typical record.
[[nodiscard]] DisplaySettings display_settings_for(int level);

// "Optimized", "Typical" or "HighQuality", exactly; anything else answers false and leaves
// `level` as it was.
[[nodiscard]] bool parse_display_level(std::string_view name, int& level);

}  // namespace svgscene
