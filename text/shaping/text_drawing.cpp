// Decoration bands, highlight bands and the vertical-cell placement.
#include "text/shaping/text_drawing.h"

#include <cmath>

#include "gfx/surface_canvas.h"
#include "text/composer/area_text_scan.h"
#include "text/composer/character_classes.h"
#include "text/shaping/span_layout.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

bool in(std::uint32_t c, std::initializer_list<std::uint32_t> list) {
    for (std::uint32_t v : list)
        if (v == c) return true;
    return false;
}

bool comma_class(std::uint32_t c) { return in(c, {0x3001, 0x3002, 0xFF0C, 0xFF0E}); }

bool small_kana_class(std::uint32_t c) {
    return in(c, {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E,
                  0x3095, 0x3096, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5,
                  0x30E7, 0x30EE, 0x30F5, 0x30F6}) ||
           (c >= 0x31F0 && c <= 0x31FF);
}

bool rotate_class(std::uint32_t c) {
    return (c >= 0x3008 && c <= 0x3011) || (c >= 0x3014 && c <= 0x301C) ||
           (c >= 0xFF5D && c <= 0xFF60) ||
           in(c, {0x3030, 0x30A0, 0x30FC, 0xFF08, 0xFF09, 0xFF0D, 0xFF1A, 0xFF1B, 0xFF1D, 0xFF3B,
                  0xFF3D, 0xFF3F, 0xFF5B, 0xFFE3});
}

}  // namespace

void draw_text_decoration(gfx::Canvas& canvas, float x_from, float x_to, float y, float position,
                          float thickness, std::uint32_t argb, const DecorationStyle* style,
                          bool line_through) {
    if (!(x_from < x_to)) return;
    double t = thickness;
    if (style && style->weight_set && style->weight > 0) t = style->weight;
    if (!(t > 0)) t = 1;
    double pos = position;
    if (style && style->offset_set) pos = line_through ? -style->offset - t : style->offset;
    const double top = double(y) + pos;
    gfx::Paint paint;
    paint.antialias = true;
    if (style && style->gap_colour_set && (!style->dashes.empty() || !style->stripes.empty())) {
        paint.argb = style->gap_colour;
        canvas.draw_rect(x_from, top, x_to, top + t, paint);
    }
    paint.argb = style && style->colour_set ? style->colour : argb;
    struct Stripe {
        double top, height;
    };
    std::vector<Stripe> stripes;
    if (style)
        for (std::size_t i = 0; i + 1 < style->stripes.size(); i += 2) {
            const double a = style->stripes[i], b = style->stripes[i + 1];
            if (a < b) stripes.push_back({top + t * a / 100, (b - a) * t / 100});
        }
    if (stripes.empty()) stripes.push_back({top, t});
    double dash_sum = 0;
    if (style)
        for (double d : style->dashes)
            if (d > 0) dash_sum += d;
    for (const Stripe& s : stripes) {
        if (!(s.height > 0)) continue;
        if (!(dash_sum > 0)) {
            canvas.draw_rect(x_from, s.top, x_to, s.top + s.height, paint);
            continue;
        }
        double x = x_from;
        bool drawn = true;
        std::size_t entry = 0;
        for (int segments = 0; x < x_to && segments < 20000; ++segments) {
            const double d = style->dashes[entry];
            entry = (entry + 1) % style->dashes.size();
            const double next = std::min(double(x_to), x + (d > 0 ? d : 1.0));
            if (drawn && next > x) canvas.draw_rect(x, s.top, next, s.top + s.height, paint);
            drawn = !drawn;
            x = next;
        }
    }
}

void draw_highlight_band(gfx::Canvas& canvas, float x, float y, double pen_start, double pen_end,
                         double shift, float ascent, float descent, std::uint32_t argb) {
    if (!(pen_start < pen_end) || !(ascent < descent)) return;
    const float base = y - float(shift);
    canvas.fill_rect(x + float(pen_start), base + ascent, x + float(pen_end), base + descent, argb);
}

void draw_span_highlights(gfx::Canvas& canvas, float x, float y, double pen_start,
                          double pen_end, double shift, float ascent, float descent,
                          bool paragraph_override, bool character_override, bool substituted) {
    if (paragraph_override)
        draw_highlight_band(canvas, x, y, pen_start, pen_end, shift, ascent, descent,
                            kParagraphOverrideHighlight);
    if (character_override)
        draw_highlight_band(canvas, x, y, pen_start, pen_end, shift, ascent, descent,
                            kCharacterOverrideHighlight);
    if (substituted)
        draw_highlight_band(canvas, x, y, pen_start, pen_end, shift, ascent, descent,
                            kSubstitutedFontHighlight);
}

bool vertical_cell_matrix(const TextEngine& engine, const TextChunk& chunk, gfx::Matrix* out) {
    const DrawnTextBlock* cell = nullptr;
    for (const DrawnTextBlock& span : chunk.spans) {
        if (span.text.empty()) continue;
        if (cell || !span.vertical_cell) return false;
        cell = &span;
    }
    if (!cell) return false;
    std::size_t at = 0;
    const std::uint32_t c = decode_utf8(cell->text, at);
    const gfx::Font font = engine.font_for(cell->font);
    const double e = font.size();
    if (!(e > 0)) return false;
    const bool kerning = cell->font.kerning && !cell->font.optical_kerning;
    const auto v = engine.captured_shaped_text(font, cell->text, kerning, cell->font.optical_kerning,
                                               cell->font.features, cell->bidi_level);
    if (!v || v->runs.empty() || v->runs.front().glyphs.empty()) return false;
    const CapturingRunHandler::Run& vr = v->runs.front();
    gfx::Matrix m;
    bool changed = false;
    const double r = typo_ascender_ratio(vr.font.typeface().get());
    const double g = r > 0 ? (r - 0.8) * e : 0.0;
    if (std::fabs(g) > 1e-9) {
        m = gfx::Matrix::translate(0, g);
        changed = true;
    }
    if (is_wide(c) && (comma_class(c) || small_kana_class(c) || rotate_class(c))) {
        auto features = cell->font.features;
        std::erase_if(features, [](const auto& f) { return f.first == gfx::tag4('v', 'e', 'r', 't'); });
        const auto h = engine.captured_shaped_text(font, cell->text, kerning,
                                                   cell->font.optical_kerning, features,
                                                   cell->bidi_level);
        if (h && !h->runs.empty() && !h->runs.front().glyphs.empty() &&
            h->runs.front().glyphs.front() == vr.glyphs.front() &&
            h->runs.front().font.typeface() == vr.font.typeface()) {
            const double w = v->advance_x;
            const double left = w * anchor_factor(chunk.anchor) + chunk.x;
            const double cx = left + 0.5 * w, cy = chunk.y - 0.3 * e;
            if (rotate_class(c)) {
                m = rotation_about(90, cx, cy).concat(m);
                changed = true;
            } else if (small_kana_class(c)) {
                m = gfx::Matrix::translate(0.1 * e, -0.1 * e).concat(m);
                changed = true;
            } else {
                const gfx::GlyphBounds b = vr.font.bounds(vr.glyphs.front());
                if (b.right > b.left && b.bottom > b.top) {
                    const double bx = float((b.left + b.right) * 0.5f);
                    const double by = float((b.top + b.bottom) * 0.5f);
                    const double gx = vr.positions.front().x, gy = vr.positions.front().y;
                    m = gfx::Matrix::translate(2 * (cx - (bx + gx + left)),
                                               2 * (cy - (by + gy + chunk.y + g)))
                            .concat(m);
                    changed = true;
                }
            }
        }
    }
    if (changed) *out = m;
    return changed;
}

}  // namespace svgscene
