// First-baseline offsets, grid alignment and the font-metrics slot.
#include "text/composer/first_baseline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "text/composer/process_slot.h"

namespace svgscene {

namespace {

ProcessSlot<AreaFontMetricsFn>& metrics_slot() {
    static auto* slot = new ProcessSlot<AreaFontMetricsFn>();  // composer threads may outlive statics
    return *slot;
}

const char* const kModelNames[] = {"", "ascent", "cap", "leading", "xheight", "embox", "fixed"};
const char* const kModeNames[] = {"None",          "AlignBaseline", "AlignEmTop",
                                  "AlignEmCenter", "AlignEmBottom", "AlignICFTop",
                                  "AlignICFBottom"};

}  // namespace

void set_area_font_metrics(AreaFontMetricsFn metrics) { metrics_slot().install(std::move(metrics)); }

AreaFontMetricsFn area_font_metrics() {
    const auto held = metrics_slot().get();
    return held ? *held : AreaFontMetricsFn{};
}

double first_baseline_offset(FirstBaselineModel model, double minimum, const AreaFont& font,
                             double size, double leading, bool* estimated) {
    if (estimated) *estimated = false;
    const double s = std::max(size, 0.0);
    if (model == 0) return 0.8 * s;
    if (!std::isfinite(minimum) || minimum <= 0) minimum = 0;
    if (model == 6) return minimum;
    if (model == 3) return std::max(minimum, leading > 0 ? leading : 0.8 * s);
    if ((model == 1 || model == 5) && font.font_substituted) {
        if (estimated) *estimated = true;
        return std::max(minimum, 0.75 * s);
    }
    AreaFontMetrics m;
    bool guessed = true;
    if (const AreaFontMetricsFn fn = area_font_metrics()) {
        AreaFont sized = font;
        sized.size = s;
        m = fn(sized);
        guessed = m.no_metrics;
    }
    // NaN is not positive either: it falls back like a missing value.
    const auto missing = [](double v) { return !(v > 0); };
    if (missing(m.ascent)) m.ascent = 0.8 * s, guessed = true;
    if (missing(m.descent)) m.descent = 0.2 * s, guessed = true;
    if (missing(m.cap_height)) m.cap_height = m.ascent, guessed = true;
    if (missing(m.x_height)) m.x_height = m.ascent, guessed = true;
    if (estimated) *estimated = guessed;
    double value = m.ascent;
    if (model == 2) value = m.cap_height;
    else if (model == 4) value = m.x_height;
    else if (model == 5)
        value = m.ascent + m.descent > 0 ? m.ascent * s / (m.ascent + m.descent) : 0.8 * s;
    return std::max(minimum, value);
}

FirstBaselineModel parse_first_baseline_model(const std::string& text) {
    for (int i = 1; i <= 6; ++i)
        if (text == kModelNames[i]) return i;
    if (text.size() >= 6 && text.compare(0, 6, "fixed:") == 0) return 6;
    return 0;
}

std::string first_baseline_model_name(FirstBaselineModel model) {
    return model >= 1 && model <= 6 ? kModelNames[model] : "";
}

GridAlignMode parse_grid_align_mode(const std::string& text) {
    for (int i = 1; i <= 6; ++i)
        if (text == kModeNames[i]) return i;
    return 0;
}

std::string grid_align_mode_name(GridAlignMode mode) {
    return mode >= 1 && mode <= 6 ? kModeNames[mode] : "None";
}

double grid_align_offset(GridAlignMode mode, double size) {
    switch (mode) {
        case 2:
        case 5: return -0.8 * size;
        case 3: return -0.3 * size;
        case 4:
        case 6: return 0.2 * size;
        default: return 0;
    }
}

double snap_to_grid(double baseline, double size, GridAlignMode mode, double origin,
                    double increment) {
    if (mode == 0 || !(increment > 0)) return baseline;
    const double f = grid_align_offset(mode, size);
    return std::ceil((baseline + f - origin) / increment - 1e-9) * increment + origin - f;
}

std::string composer_name(std::int32_t code) {
    return code == 1 ? "HL Composer" : "HL Single Composer";
}

bool is_paragraph_composer(const std::string& name) {
    return name == "HL Composer" || name == "HL Optyca Composer";
}

}  // namespace svgscene
