#pragma once
// The laid-out text that the renderer caches and the text engine draws: anchored chunks of
// drawn blocks (one run of text with its style and placement each).

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "text/shaping/text_font.h"

namespace svgscene {

// One block of shaped text in a chunk (one styled span); its fields are filled by text layout.
// Copied, moved and destroyed member-wise.
struct DrawnTextBlock {
    std::string text;
    double x = 0;
    double y = 0;
    double font_size = 0;
    std::uint32_t fill = 0xFF000000u;  // unpremultiplied ARGB
    TextFont font;
    bool white_space = false;  // true: preserve (xml:space="preserve")
    int bidi_level = -1;       // negative: the Unicode BiDi algorithm decides
    int baseline_shift_kind = 0;  // 0 none, 1 superscript, 2 subscript, 3 explicit length
    double shift_length = 0;
    double superscript_size = 0, superscript_position = 0;  // percent
    double subscript_size = 0, subscript_position = 0;      // percent
    std::vector<double> dx;  // one per character of the text
    std::vector<double> dy;

    // The baseline shift of a superscript (kind 1) or subscript span, positive upwards: the
    // span's size before the reduction times the position percentage, or half the font's line
    // height when the span has no size percentage.
    [[nodiscard]] static double super_sub_shift(const DrawnTextBlock& span, const gfx::Font& font);
};

// A run of blocks placed from one anchor point.
struct TextChunk {
    double x = 0;
    double y = 0;
    std::int32_t anchor = 0;  // 0 start, 1 middle, 2 end
    double rotation = 0;      // degrees about the start point
    std::vector<DrawnTextBlock> blocks;
};

}  // namespace svgscene
