#pragma once
// The spacing values of an area font as the composer, the text engine and the width estimate
// read them (letter spacing, word spacing, kerning value, in px), how composed lines write their
// spacing for the scene, and the direct-shaping function a measuring function may carry.

#include <string>

#include "text/composer/area_types.h"
#include "text/shaping/area_font.h"

namespace svgscene {

// A CSS length text in px: spaces and tabs trimmed; empty, "normal", no number or a number that
// is not finite give 0; a number followed by "em" times `size`, by "pt" times 4/3, else itself.
[[nodiscard]] double css_spacing_length(const std::string& text, double size);
[[nodiscard]] double letter_spacing_px(const AreaFont& font);
[[nodiscard]] double word_spacing_px(const AreaFont& font);
// The kerning value (thousandths of an em) times the size; 0 for 0 or a value not finite.
[[nodiscard]] double kerning_px(const AreaFont& font);

// The "word-spacing", "letter-spacing" and "data-ovra-hscale" values of a composed line: the
// font's spacing plus the line's extra, rounded to thousandths; the glyph scale times the font
// scale percent (100 when not positive). Empty when the line adds nothing.
[[nodiscard]] std::string format_word_spacing(const AreaTspan& line, const AreaFont& font);
[[nodiscard]] std::string format_letter_spacing(const AreaTspan& line, const AreaFont& font);
[[nodiscard]] std::string format_hscale(const AreaTspan& line, double font_scale_percent);

// The shaping function of the AreaShapingMeasure that `measure` holds, when it holds one with
// that member set and direct shaping is not switched off; else null. Borrowed from `measure`.
[[nodiscard]] const AreaSegmentFn* direct_shaping_measure(const AreaMeasureFn& measure);

}  // namespace svgscene
