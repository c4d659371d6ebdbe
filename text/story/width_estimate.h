#pragma once
// A measuring function for area text that needs no font file and no shaper: widths estimated
// from character counts and the font's size, scale and spacing. Stories are laid out with it
// when no text engine is at hand, and tests get exact, font-free widths from it.

#include "text/shaping/area_font.h"

namespace idml::proxy {

// (text, font) -> estimated advance. Holds no state; copies are interchangeable and safe to
// call from any thread.
[[nodiscard]] svgscene::AreaMeasureFn estimate_area_measure();

}  // namespace idml::proxy
