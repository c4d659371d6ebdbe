#pragma once
// Where the first baseline of an area sits and how baselines snap to a grid: the first-baseline
// models and grid alignment modes with their stored names, the alignment point of each mode,
// the snapping rule, the composer names of paragraphs, and the process-wide font-metrics slot
// that the first-baseline rule measures through.

#include <cstdint>
#include <functional>
#include <string>

#include "text/shaping/area_font.h"

namespace svgscene {

// 0 (empty name) 0.8 x size, 1 "ascent", 2 "cap", 3 "leading", 4 "xheight", 5 "embox",
// 6 "fixed".
using FirstBaselineModel = std::int32_t;
// 0 "None", 1 "AlignBaseline", 2 "AlignEmTop", 3 "AlignEmCenter", 4 "AlignEmBottom",
// 5 "AlignICFTop", 6 "AlignICFBottom".
using GridAlignMode = std::int32_t;

using AreaFontMetricsFn = std::function<AreaFontMetrics(const AreaFont&)>;

// Replaces the installed font-metrics function (an empty function uninstalls); the copy is
// safe to take from any thread.
void set_area_font_metrics(AreaFontMetricsFn metrics);
[[nodiscard]] AreaFontMetricsFn area_font_metrics();

// The offset of the first baseline below the content top, never below a positive finite
// minimum (except for model 0). `estimated` tells that the font's metrics had to be guessed.
[[nodiscard]] double first_baseline_offset(FirstBaselineModel model, double minimum,
                                           const AreaFont& font, double size, double leading,
                                           bool* estimated = nullptr);
[[nodiscard]] FirstBaselineModel parse_first_baseline_model(const std::string& text);
[[nodiscard]] std::string first_baseline_model_name(FirstBaselineModel model);

[[nodiscard]] GridAlignMode parse_grid_align_mode(const std::string& text);
[[nodiscard]] std::string grid_align_mode_name(GridAlignMode mode);
// The alignment point relative to the baseline (positive below it).
[[nodiscard]] double grid_align_offset(GridAlignMode mode, double size);
// Moves the alignment point down to the nearest grid line at or below it.
[[nodiscard]] double snap_to_grid(double baseline, double size, GridAlignMode mode,
                                  double origin, double increment);

// 1 "HL Composer", anything else "HL Single Composer".
[[nodiscard]] std::string composer_name(std::int32_t code);
[[nodiscard]] bool is_paragraph_composer(const std::string& name);

}  // namespace svgscene
