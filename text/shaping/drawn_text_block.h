#pragma once
// One styled span of a scene text chunk, as span layout, drawing and text on a path read it.
// Only the fields the run-text step reads are declared here; drawing adds its paints and
// decorations beside them.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "text/shaping/text_font.h"

namespace svgscene {

struct DrawnTextBlock {
    std::string text;
    TextFont font;
    bool white_space = false;  // true: preserve (xml:space="preserve")
    int bidi_level = -1;       // negative: the Unicode BiDi algorithm decides
    int baseline_shift_kind = 0;  // 0 none, 1 superscript, 2 subscript, 3 explicit length
    double shift_length = 0;
    double superscript_size = 0, superscript_position = 0;  // percent
    double subscript_size = 0, subscript_position = 0;      // percent
    std::vector<double> dx;  // one per character of the text
    std::vector<double> dy;

    DrawnTextBlock() = default;
    DrawnTextBlock(const DrawnTextBlock&) = default;
    DrawnTextBlock(DrawnTextBlock&&) = default;
    DrawnTextBlock& operator=(const DrawnTextBlock&) = default;
    DrawnTextBlock& operator=(DrawnTextBlock&&) = default;

    // The baseline shift of a superscript (kind 1) or subscript span, positive upwards: the
    // span's size before the reduction times the position percentage, or half the font's line
    // height when the span has no size percentage.
    [[nodiscard]] static double super_sub_shift(const DrawnTextBlock& span, const gfx::Font& font);
};

}  // namespace svgscene
