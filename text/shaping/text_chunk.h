#pragma once
// The laid-out text that the renderer caches and the text engine draws: anchored chunks of
// drawn blocks (one styled span of text each, with its paints, decorations and placement).

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/paint.h"
#include "text/shaping/text_font.h"

namespace svgscene {

// A span's own underline or line-through look. Present when any flag is set or a list is not
// empty; otherwise the plain decoration is drawn.
struct DecorationStyle {
    bool colour_set = false;
    std::uint32_t colour = 0;  // ARGB
    bool gap_colour_set = false;
    std::uint32_t gap_colour = 0;
    bool weight_set = false;
    double weight = 0;
    bool offset_set = false;
    // Underline: below the baseline to the band's top; line-through: above it to the bottom.
    double offset = 0;
    std::vector<double> dashes;   // drawn, skipped, ... in user units
    std::vector<double> stripes;  // (start %, end %) pairs of the weight

    [[nodiscard]] bool present() const {
        return colour_set || gap_colour_set || weight_set || offset_set || !dashes.empty() ||
               !stripes.empty();
    }
};

// One styled span of a chunk. Copied, moved and destroyed member-wise.
struct DrawnTextBlock {
    std::string text;
    TextFont font;
    bool fill = false;
    gfx::Paint fill_paint;
    bool stroke = false;
    gfx::Paint stroke_paint;
    bool stroke_first = false;  // paint order: stroke under the fill
    bool highlight_substituted = false;
    bool highlight_paragraph_override = false;
    bool highlight_character_override = false;
    bool white_space = false;  // true: preserve (xml:space="preserve")
    int bidi_level = -1;       // negative: the Unicode BiDi algorithm decides
    bool vertical_cell = false;
    int decoration = 0;      // 1 underline, 2 overline, 4 line-through
    int case_transform = 0;  // 0 none, 1 upper, 2 lower
    bool small_caps = false;
    double small_caps_scale = 0;  // percent; not positive: 70
    int baseline_shift_kind = 0;  // 0 none, 1 superscript, 2 subscript, 3 explicit length
    double shift_length = 0;      // kind 3, positive up
    double superscript_size = 0, superscript_position = 0;  // percent
    double subscript_size = 0, subscript_position = 0;      // percent
    double letter_spacing = 0;
    double word_spacing = 0;
    double leading_kern = 0;  // extra advance before the first glyph
    double skew_angle = 0;    // degrees, strictly between -90 and 90
    std::vector<double> dx;   // one per character of the text
    std::vector<double> dy;
    DecorationStyle underline_style;
    DecorationStyle line_through_style;

    // The baseline shift of a superscript (kind 1) or subscript span, positive upwards: the
    // span's size before the reduction times the position percentage, or half the font's line
    // height when the span has no size percentage.
    [[nodiscard]] static double super_sub_shift(const DrawnTextBlock& span, const gfx::Font& font);
};

// A run of spans placed from one anchor point.
struct TextChunk {
    double x = 0;
    double y = 0;
    std::int32_t anchor = 0;  // 0 start, 1 middle, 2 end
    double rotation = 0;      // degrees about (x, y)
    std::vector<DrawnTextBlock> spans;
};

}  // namespace svgscene
