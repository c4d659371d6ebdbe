#pragma once
// Span layout: every consumer of scene text (drawing, outlines, text on a path) cuts, shapes,
// spaces and shifts the spans of a chunk by these same rules. Positions are relative to the
// chunk's start point before anchoring: x along the text, y down, baseline at y = 0.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/matrix.h"
#include "text/shaping/text_chunk.h"

namespace svgscene {

class TextEngine;

struct SpanGlyph {
    std::uint16_t id = 0;
    float x = 0, y = 0;
    std::uint32_t cluster = 0;  // byte offset into the piece text
};

// One glyph run as the shaper delivered it, tied to the piece that produced it.
struct SpanGlyphRun {
    gfx::Font font;
    std::vector<SpanGlyph> glyphs;
    std::size_t piece = 0;
    std::size_t first_byte = 0, end_byte = 0;  // UTF-8 range in the piece text
    std::uint8_t bidi_level = 0;
};

struct DecorationMetrics {
    float underline_position = 0;
    float underline_thickness = 0;
    float line_through_position = 0;
    float line_through_thickness = 0;
    float ascent = 0;  // negative, above the baseline
};

struct SpanLayout {
    int span_index = 0;  // in the chunk's list, counting empty spans
    std::vector<SpanGlyphRun> runs;
    std::vector<std::string> pieces;  // the shaped texts
    double pen_start = 0;
    double pen_end = 0;
    double baseline_shift = 0;
    int decoration = 0;
    DecorationMetrics metrics;  // only when `decoration` is not 0
    gfx::Font font;             // the span font
    [[nodiscard]] std::size_t glyph_count() const;
};

struct ChunkLayout {
    std::vector<SpanLayout> spans;
    double advance = 0;
    double origin_x = 0, origin_y = 0;  // the anchored start point
    double scale_x = 1, scale_y = 1;    // of the first span's font
};

// Lays the chunk out; empty when the engine is not usable. Without offsets the dx and dy lists
// of the spans are ignored.
[[nodiscard]] ChunkLayout layout_chunk(const TextEngine& engine, const TextChunk& chunk,
                                       bool with_offsets = true);

// -0.5 for a middle anchor, -1 for an end anchor, else 0.
[[nodiscard]] double anchor_factor(int anchor);
// The font scales of the chunk's first span, 1 where not finite and positive.
void chunk_font_scales(const TextChunk& chunk, double& sx, double& sy);
// Scales by (sx, sy) about the chunk's point (x, y).
[[nodiscard]] gfx::Matrix chunk_scale_matrix(const TextChunk& chunk, double sx, double sy);
// Rotation by degrees (x towards y) about (x, y).
[[nodiscard]] gfx::Matrix rotation_about(double degrees, double x, double y);
// Maps (x, y) to (x - tan(angle) (y - baseline y), y).
[[nodiscard]] gfx::Matrix skew_matrix(double degrees, double baseline_y);
// The placement of laid-out positions: the origin, then the vertical-cell matrix (when given),
// the font scales and the rotation.
[[nodiscard]] gfx::Matrix chunk_placement(const TextChunk& chunk, const ChunkLayout& layout,
                                          const gfx::Matrix* vertical_cell);

}  // namespace svgscene
