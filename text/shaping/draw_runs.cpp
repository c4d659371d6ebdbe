// Drawing scene text: the captured shaped texts of plain spans, and the chunks drawn with their
// highlights, paints in paint order, skew and decorations.
#include <cstring>

#include "gfx/surface_canvas.h"
#include "gfx/utf8.h"
#include "text/shaping/run_text.h"
#include "text/shaping/span_layout.h"
#include "text/shaping/text_drawing.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_engine_caches.h"

namespace svgscene {
namespace {

template <typename T>
void put(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    out.append(bytes, sizeof(T));
}

struct DrawItem {
    std::shared_ptr<const gfx::TextBlob> blob;
    const DrawnTextBlock* span = nullptr;
    int decoration = 0;
    double pen_start = 0, pen_end = 0, shift = 0;
    std::uint32_t decoration_colour = 0xFF000000u;
    DecorationMetrics metrics;
    float highlight_ascent = 0, highlight_descent = 0;
};

bool any_highlight(const DrawnTextBlock& s) {
    return s.highlight_substituted || s.highlight_paragraph_override ||
           s.highlight_character_override;
}

void take_highlight_metrics(DrawItem& item, const gfx::Font& font) {
    if (!any_highlight(*item.span)) return;
    const gfx::FontMetrics m = font.metrics();
    item.highlight_ascent = m.ascent;
    item.highlight_descent = m.descent;
}

bool needs_full_path(const TextChunk& chunk) {
    for (const DrawnTextBlock& s : chunk.spans)
        if (s.decoration != 0 || s.case_transform != 0 || s.small_caps ||
            s.baseline_shift_kind != 0 || s.letter_spacing != 0 || s.word_spacing != 0 ||
            !s.dx.empty() || !s.dy.empty())
            return true;
    return false;
}

// Plain spans: shaped once per distinct request through the captured-text cache.
double plain_items(const TextEngine& engine, const TextChunk& chunk, std::vector<DrawItem>& items) {
    bool last_was_space = true;
    gfx::GlyphPoint pen;
    const gfx::Shaper* shaper = engine.thread_shaper();
    for (const DrawnTextBlock& span : chunk.spans) {
        const std::string run =
            apply_white_space(span.text, span.white_space, last_was_space, 0, nullptr, 0);
        if (run.empty()) continue;
        if (span.leading_kern != 0) pen.x += float(span.leading_kern);
        const float pen_start = pen.x;
        const gfx::Font font = engine.font_for(span.font);
        const bool kerning = span.font.kerning && !span.font.optical_kerning;
        std::shared_ptr<const gfx::TextBlob> blob;
        if (auto shaped = engine.captured_shaped_text(font, run, kerning, span.font.optical_kerning,
                                                      span.font.features, span.bidi_level)) {
            gfx::TextBlobBuilder builder;
            if (span.vertical_cell) {
                shaped->add_to_blob_as_one_cluster(builder, pen.x, pen.y, run);
            } else {
                shaped->add_to_blob(builder, pen.x, pen.y, &run);
            }
            pen.x += shaped->advance_x;
            pen.y += shaped->advance_y;
            blob = builder.make();
        } else if (shaper) {
            BaselineRunHandler handler(span.vertical_cell ? nullptr : run.data(), run.size(),
                                       span.font.optical_kerning);
            handler.pen = pen;
            engine.shape_utf8(*shaper, run.data(), run.size(), font, handler, kerning,
                              &span.font.features, span.bidi_level, false);
            blob = handler.make_blob();
            pen = handler.pen;
        }
        if (!blob) continue;
        DrawItem item;
        item.blob = std::move(blob);
        item.span = &span;
        item.pen_start = pen_start;
        item.pen_end = pen.x;
        take_highlight_metrics(item, font);
        items.push_back(std::move(item));
    }
    return pen.x;
}

std::uint32_t decoration_colour(const DrawnTextBlock& span) {
    if (span.fill) return span.fill_paint.argb;
    if (span.stroke) return span.stroke_paint.argb;
    return 0xFF000000u;
}

// Spans through the span layout: one blob run per glyph run, text attached where consistent.
double full_items(const TextEngine& engine, const TextChunk& chunk, std::vector<DrawItem>& items) {
    const ChunkLayout layout = layout_chunk(engine, chunk);
    for (const SpanLayout& sl : layout.spans) {
        const DrawnTextBlock& span = chunk.spans[std::size_t(sl.span_index)];
        if (sl.glyph_count() == 0) continue;
        gfx::TextBlobBuilder builder;
        const bool one_cell = span.vertical_cell && sl.runs.size() == 1 && sl.pieces.size() == 1 &&
                              !sl.pieces.front().empty();
        for (const SpanGlyphRun& r : sl.runs) {
            const std::size_t n = r.glyphs.size();
            if (n == 0) continue;
            const std::string& piece = sl.pieces[r.piece];
            std::size_t first = r.first_byte, end = r.end_byte;
            bool with_text = false;
            if (one_cell) {
                first = 0;
                end = piece.size();
                with_text = true;
            } else if (!span.vertical_cell && !(r.bidi_level & 1) && end > first &&
                       end <= piece.size() && gfx::valid_utf8(piece.data() + first, end - first)) {
                with_text = true;
                for (const SpanGlyph& g : r.glyphs)
                    with_text = with_text && g.cluster >= first && g.cluster < end;
            }
            gfx::TextBlobBuilder::RunStorage s =
                with_text ? builder.alloc_run_with_text(r.font, n, end - first)
                          : builder.alloc_run(r.font, n);
            for (std::size_t i = 0; i < n; ++i) {
                s.glyphs[i] = r.glyphs[i].id;
                s.positions[i] = {r.glyphs[i].x, r.glyphs[i].y};
            }
            if (!with_text) continue;
            std::memcpy(s.text, piece.data() + first, end - first);
            for (std::size_t i = 0; i < n; ++i)
                s.clusters[i] = one_cell ? std::min<std::uint32_t>(r.glyphs[i].cluster,
                                                                   std::uint32_t(piece.size() - 1))
                                         : r.glyphs[i].cluster - std::uint32_t(first);
        }
        DrawItem item;
        item.blob = builder.make();
        if (!item.blob) continue;
        item.span = &span;
        item.pen_start = sl.pen_start;
        item.pen_end = sl.pen_end;
        item.shift = sl.baseline_shift;
        take_highlight_metrics(item, sl.font);
        if (sl.decoration != 0) {
            item.decoration = sl.decoration;
            item.metrics = sl.metrics;
            item.decoration_colour = decoration_colour(span);
        }
        items.push_back(std::move(item));
    }
    return layout.advance;
}

void draw_decorations(gfx::Canvas& canvas, const DrawItem& item, float x0, float y0) {
    const float xa = float(item.pen_start) + x0, xb = float(item.pen_end) + x0;
    const float yb = y0 - float(item.shift);
    const DrawnTextBlock& s = *item.span;
    const DecorationMetrics& m = item.metrics;
    if (item.decoration & 1)
        draw_text_decoration(canvas, xa, xb, yb, m.underline_position, m.underline_thickness,
                             item.decoration_colour,
                             s.underline_style.present() ? &s.underline_style : nullptr, false);
    if (item.decoration & 4)
        draw_text_decoration(canvas, xa, xb, yb, m.line_through_position - m.line_through_thickness,
                             m.line_through_thickness, item.decoration_colour,
                             s.line_through_style.present() ? &s.line_through_style : nullptr,
                             true);
    if (item.decoration & 2)
        draw_text_decoration(canvas, xa, xb, yb, m.ascent, m.underline_thickness,
                             item.decoration_colour, nullptr, false);
}

}  // namespace

std::shared_ptr<const ShapedText> TextEngine::captured_shaped_text(
    const gfx::Font& font, const std::string& text, bool kerning, bool optical_kerning,
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& features, int bidi_level) const {
    if (!caches_ || text.empty()) return nullptr;
    std::string key;
    key.reserve(16 + 8 * features.size() + text.size());
    put(key, std::uint32_t(font.typeface() ? font.typeface()->unique_id() : 0));
    put(key, float(font.size()));
    put(key, std::uint8_t(4 * int(font.edging()) + 2 * int(kerning) + int(optical_kerning)));
    for (const auto& [tag, value] : features) {
        put(key, tag);
        put(key, value);
    }
    if (bidi_level >= 0) {
        key += '\x01';
        key += (bidi_level & 1) ? '1' : '0';
    }
    key += '\0';
    key += text;
    const gfx::Shaper* shaper = thread_shaper();
    // Held through the shaping of a miss, so that two threads shape one request once.
    std::lock_guard<std::mutex> guard(caches_->lock);
    caches_->sync_generation_locked();
    auto it = caches_->captured.find(key);
    if (it != caches_->captured.end()) return it->second;
    if (!shaper) return nullptr;
    CapturingRunHandler handler(optical_kerning);
    shape_utf8(*shaper, text.data(), text.size(), font, handler, kerning, &features, bidi_level,
               false);
    if (handler.runs.empty()) return nullptr;
    if (caches_->captured.size() >= TextEngineCaches::kCapturedLimit) caches_->captured.clear();
    auto shaped = std::make_shared<ShapedText>();
    shaped->runs = std::move(handler.runs);
    shaped->advance_x = handler.advance.x;
    shaped->advance_y = handler.advance.y;
    caches_->captured.emplace(std::move(key), shaped);
    return shaped;
}

std::size_t TextEngine::captured_shaped_text_entries() const {
    std::lock_guard<std::mutex> guard(caches_->lock);
    return caches_->captured.size();
}

int TextEngine::draw_runs(gfx::Canvas* canvas, const std::vector<TextChunk>& chunks) const {
    if (!canvas || !is_usable()) return 0;
    int drawn = 0;
    std::vector<DrawItem> items;
    for (const TextChunk& chunk : chunks) {
        const bool full = needs_full_path(chunk);
        double sx = 1, sy = 1;
        chunk_font_scales(chunk, sx, sy);
        const int saved = canvas->save_count();
        gfx::Matrix cell;
        const bool has_cell = vertical_cell_matrix(*this, chunk, &cell);
        if (sx != 1 || sy != 1 || chunk.rotation != 0 || has_cell) {
            canvas->save();
            if (chunk.rotation != 0) canvas->rotate(double(float(chunk.rotation)), chunk.x, chunk.y);
            if (sx != 1 || sy != 1) canvas->concat(chunk_scale_matrix(chunk, sx, sy));
            if (has_cell) canvas->concat(cell);
        }
        items.clear();
        const double advance = full ? full_items(*this, chunk, items) : plain_items(*this, chunk, items);
        if (items.empty()) {
            canvas->restore_to_count(saved);
            continue;
        }
        const float x0 = float(chunk.x + anchor_factor(chunk.anchor) * advance);
        const float y0 = float(chunk.y);
        for (const DrawItem& item : items) {
            const DrawnTextBlock& s = *item.span;
            draw_span_highlights(*canvas, x0, y0, item.pen_start, item.pen_end, item.shift,
                                 item.highlight_ascent, item.highlight_descent,
                                 s.highlight_paragraph_override, s.highlight_character_override,
                                 s.highlight_substituted);
        }
        for (const DrawItem& item : items) {
            const DrawnTextBlock& s = *item.span;
            const int before = canvas->save_count();
            if (s.skew_angle != 0) {
                canvas->save();
                canvas->concat(skew_matrix(s.skew_angle, y0));
            }
            if (s.stroke_first && s.stroke) canvas->draw_text_blob(item.blob, x0, y0, s.stroke_paint);
            if (s.fill) canvas->draw_text_blob(item.blob, x0, y0, s.fill_paint);
            if (!s.stroke_first && s.stroke) canvas->draw_text_blob(item.blob, x0, y0, s.stroke_paint);
            if (item.decoration != 0) draw_decorations(*canvas, item, x0, y0);
            canvas->restore_to_count(before);
            ++drawn;
        }
        canvas->restore_to_count(saved);
    }
    return drawn;
}

}  // namespace svgscene
