#pragma once
// The three function objects through which the paragraph composer and story layout measure
// area text over a text engine: widths (with shaped segments), font metrics and prefetching.
// Each captures only the engine pointer; the engine must outlive it. All are safe to call from
// many threads at once.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "text/shaping/area_font.h"

namespace svgscene {

class TextEngine;

// Latin, Greek, Cyrillic, Armenian, punctuation, currency, letterlike symbols and the Latin
// ligatures: code points whose advance does not depend on their neighbours' shaping.
[[nodiscard]] bool is_batchable_code_point(std::uint32_t code_point);

// A width function holding an AreaShapingMeasure (width and shaped segments).
[[nodiscard]] AreaMeasureFn area_measure_with(const TextEngine* engine);
[[nodiscard]] std::function<AreaFontMetrics(const AreaFont&)> area_font_metrics_with(
    const TextEngine* engine);
// Measures the pieces in batches into the engine's cache; answers how many distinct strings
// were newly measured.
[[nodiscard]] std::function<std::size_t(const std::vector<AreaMeasurePiece>&)>
area_measure_prefetch_with(const TextEngine* engine);

}  // namespace svgscene
