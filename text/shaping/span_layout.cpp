// Span layout: run text, case, small-caps pieces, shaping, spacing, offsets, baseline shift.
#include "text/shaping/span_layout.h"

#include <algorithm>
#include <cmath>

#include "text/shaping/run_handlers.h"
#include "text/shaping/run_text.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_properties.h"

namespace svgscene {
namespace {

constexpr double kPi = 3.14159265358979323846;

DecorationMetrics decoration_metrics(const gfx::Font& font) {
    const gfx::FontMetrics m = font.metrics();
    const double size = font.size();
    DecorationMetrics d;
    d.underline_thickness = m.decoration_flags & 1 ? m.underline_thickness : float(size * 0.0625);
    d.underline_position = m.decoration_flags & 2 ? m.underline_position : float(size * 0.1);
    d.line_through_thickness =
        m.decoration_flags & 4 ? m.strikeout_thickness : float(size * 0.0625);
    d.line_through_position =
        m.decoration_flags & 8 ? m.strikeout_position : float(m.ascent * 0.35);
    d.ascent = m.ascent;
    return d;
}

// Offsets of the entry with the greatest key not above k.
void offsets_at(const OffsetLists& o, std::size_t k, double& dx, double& dy) {
    dx = dy = 0;
    auto it = std::upper_bound(o.keys.begin(), o.keys.end(), k);
    if (it == o.keys.begin()) return;
    const std::size_t i = std::size_t(it - o.keys.begin()) - 1;
    dx = o.dx[i];
    dy = o.dy[i];
}

}  // namespace

std::size_t SpanLayout::glyph_count() const {
    std::size_t n = 0;
    for (const SpanGlyphRun& r : runs) n += r.glyphs.size();
    return n;
}

double anchor_factor(int anchor) { return anchor == 1 ? -0.5 : anchor == 2 ? -1.0 : 0.0; }

void chunk_font_scales(const TextChunk& chunk, double& sx, double& sy) {
    sx = sy = 1;
    if (chunk.spans.empty()) return;
    const TextFont& f = chunk.spans.front().font;
    if (std::isfinite(f.horizontal_scale) && f.horizontal_scale > 0) sx = f.horizontal_scale;
    if (std::isfinite(f.vertical_scale) && f.vertical_scale > 0) sy = f.vertical_scale;
}

gfx::Matrix chunk_scale_matrix(const TextChunk& chunk, double sx, double sy) {
    return gfx::Matrix::translate(chunk.x, chunk.y)
        .concat(gfx::Matrix::scale(sx, sy))
        .concat(gfx::Matrix::translate(-chunk.x, -chunk.y));
}

gfx::Matrix rotation_about(double degrees, double x, double y) {
    const double r = degrees * kPi / 180;
    const double c = std::cos(r), s = std::sin(r);
    return gfx::Matrix::translate(x, y)
        .concat(gfx::Matrix{c, s, -s, c, 0, 0})
        .concat(gfx::Matrix::translate(-x, -y));
}

gfx::Matrix skew_matrix(double degrees, double baseline_y) {
    const double t = -std::tan(degrees * kPi / 180);
    return gfx::Matrix::translate(0, baseline_y)
        .concat(gfx::Matrix{1, 0, t, 1, 0, 0})
        .concat(gfx::Matrix::translate(0, -baseline_y));
}

gfx::Matrix chunk_placement(const TextChunk& chunk, const ChunkLayout& layout,
                            const gfx::Matrix* vertical_cell) {
    gfx::Matrix m;
    if (chunk.rotation != 0) m = rotation_about(chunk.rotation, chunk.x, chunk.y);
    if (layout.scale_x != 1 || layout.scale_y != 1)
        m = m.concat(chunk_scale_matrix(chunk, layout.scale_x, layout.scale_y));
    if (vertical_cell) m = m.concat(*vertical_cell);
    return m.concat(gfx::Matrix::translate(layout.origin_x, layout.origin_y));
}

ChunkLayout layout_chunk(const TextEngine& engine, const TextChunk& chunk, bool with_offsets) {
    ChunkLayout out;
    if (!engine.is_usable()) return out;
    const gfx::Shaper* shaper = engine.thread_shaper();
    double e = 0;
    bool last_was_space = true;
    for (std::size_t index = 0; index < chunk.spans.size(); ++index) {
        const DrawnTextBlock& span = chunk.spans[index];
        OffsetLists offsets;
        std::string run;
        if (with_offsets) {
            run = span_run_text(span, last_was_space, offsets);
        } else {
            run = apply_white_space(span.text, span.white_space, last_was_space, 0, nullptr, 0);
        }
        if (run.empty()) continue;
        apply_case_transform(run, span.case_transform);

        SpanLayout layout;
        layout.span_index = int(index);
        layout.font = engine.font_for(span.font);
        std::vector<gfx::Font> piece_fonts;
        if (!span.small_caps) {
            layout.pieces.push_back(run);
            piece_fonts.push_back(layout.font);
        } else {
            TextFont small = span.font;
            small.size *= small_caps_factor(span.small_caps_scale);
            const gfx::Font small_font = engine.font_for(small);
            for (SmallCapsPiece& p : small_caps_pieces(run)) {
                layout.pieces.push_back(std::move(p.text));
                piece_fonts.push_back(p.small ? small_font : layout.font);
            }
        }

        CollectRunHandler handler;
        handler.pen = {float(e), 0};
        handler.optical_kerning = span.font.optical_kerning;
        const bool kerning = span.font.kerning && !span.font.optical_kerning;
        std::vector<std::size_t> piece_starts;
        std::size_t start = 0;
        for (std::size_t p = 0; p < layout.pieces.size(); ++p) {
            const std::string& text = layout.pieces[p];
            piece_starts.push_back(start);
            start += text.size();
            const std::size_t before = handler.runs.size();
            if (shaper)
                engine.shape_utf8(*shaper, text.data(), text.size(), piece_fonts[p], handler,
                                  kerning, &span.font.features, span.bidi_level, false);
            for (std::size_t r = before; r < handler.runs.size(); ++r) {
                CollectRunHandler::Run& got = handler.runs[r];
                SpanGlyphRun g{got.font, {}, p, got.first_byte, got.end_byte, got.bidi_level};
                g.glyphs.reserve(got.glyphs.size());
                for (const auto& gl : got.glyphs) g.glyphs.push_back({gl.id, gl.x, gl.y, gl.cluster});
                layout.runs.push_back(std::move(g));
            }
        }

        double s = 0;
        if (span.baseline_shift_kind == 3) {
            s = span.shift_length;
        } else if (span.baseline_shift_kind == 1 || span.baseline_shift_kind == 2) {
            s = DrawnTextBlock::super_sub_shift(span, layout.font);
        }
        double h = span.leading_kern;
        bool first = true, space = false;
        std::size_t previous_k = 0;
        for (SpanGlyphRun& r : layout.runs) {
            const std::string& piece = layout.pieces[r.piece];
            for (SpanGlyph& g : r.glyphs) {
                const std::size_t k = piece_starts[r.piece] + g.cluster;
                const bool new_cluster = first || k != previous_k;
                if (!first && new_cluster) {
                    h += span.letter_spacing;
                    if (space) h += span.word_spacing;
                }
                if (new_cluster)
                    space = span.word_spacing != 0 && g.cluster < piece.size() &&
                            piece[g.cluster] == ' ';
                double dx = 0, dy = 0;
                offsets_at(offsets, k, dx, dy);
                g.x = float(double(g.x) + h + dx);
                g.y = float(double(g.y) - s + dy);
                previous_k = k;
                first = false;
            }
        }
        layout.pen_start = e;
        layout.pen_end = double(handler.pen.x) + h + span.letter_spacing +
                         (space ? span.word_spacing : 0.0);
        layout.baseline_shift = s;
        layout.decoration = span.decoration;
        if (span.decoration != 0) layout.metrics = decoration_metrics(layout.font);
        e = layout.pen_end;
        out.spans.push_back(std::move(layout));
    }
    out.advance = e;
    out.origin_x = chunk.x + anchor_factor(chunk.anchor) * e;
    out.origin_y = chunk.y;
    chunk_font_scales(chunk, out.scale_x, out.scale_y);
    return out;
}

}  // namespace svgscene
