#pragma once
// Drawing pieces of scene text besides the glyphs: decoration bands (with a span's own
// decoration style), the three highlight bands behind a span, and the extra placement of a
// single upright character in a vertical cell whose font has no vertical form for it.

#include <cstdint>

#include "gfx/matrix.h"
#include "text/shaping/text_chunk.h"

namespace gfx {
class Canvas;
}

namespace svgscene {

class TextEngine;

// One band from x_from to x_to whose top is y + position; a style (may be null) can set the
// thickness, position, colours, dashes and stripes.
void draw_text_decoration(gfx::Canvas& canvas, float x_from, float x_to, float y, float position,
                          float thickness, std::uint32_t argb, const DecorationStyle* style,
                          bool line_through);

constexpr std::uint32_t kParagraphOverrideHighlight = 0x4C2EC49E;
constexpr std::uint32_t kCharacterOverrideHighlight = 0x594AB8FF;
constexpr std::uint32_t kSubstitutedFontHighlight = 0x80FFFF00;

void draw_highlight_band(gfx::Canvas& canvas, float x, float y, double pen_start, double pen_end,
                         double shift, float ascent, float descent, std::uint32_t argb);
void draw_span_highlights(gfx::Canvas& canvas, float x, float y, double pen_start,
                          double pen_end, double shift, float ascent, float descent,
                          bool paragraph_override, bool character_override, bool substituted);

// The placement matrix of a vertical-cell chunk; false (output untouched) when none applies.
bool vertical_cell_matrix(const TextEngine& engine, const TextChunk& chunk, gfx::Matrix* out);

}  // namespace svgscene
