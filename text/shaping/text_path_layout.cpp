// Glyphs placed along a path: shaping through the span layout, placement by distance with the
// alignment, range, justification and effect of the options, drawing, outlines and handles.
#include "text/shaping/text_path_layout.h"

#include <array>
#include <cmath>
#include <limits>

#include "gfx/path.h"
#include "gfx/surface_canvas.h"
#include "text/shaping/span_layout.h"
#include "text/shaping/text_drawing.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_outlines.h"
#include "text/shaping/text_path_geom.h"

namespace svgscene {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct PathGlyph {
    int span_index = 0;
    std::size_t span = 0;  // index into the layout's spans
    double pen = 0;
    double vertical = 0;
    gfx::GlyphOutline outline;
    bool has_outline = false;
};

struct SpanBand {
    float ascent = 0, descent = 0;
    std::array<bool, 3> kinds{};  // paragraph override, character override, substituted font
};

struct PathLayout {
    std::vector<PathGlyph> glyphs;
    std::vector<SpanBand> bands;  // parallel to the layout's spans
    std::vector<const DrawnTextBlock*> blocks;
    double align_shift = 0;
    double length = 0;
};

PathLayout lay_out(const TextEngine& engine, const TextChunk& chunk, int align) {
    PathLayout out;
    const ChunkLayout layout = layout_chunk(engine, chunk, false);
    for (std::size_t si = 0; si < layout.spans.size(); ++si) {
        const SpanLayout& sl = layout.spans[si];
        const DrawnTextBlock& block = chunk.spans[std::size_t(sl.span_index)];
        const gfx::FontMetrics fm = sl.font.metrics();
        if (si == 0) {
            const double a = fm.ascent, d = fm.descent;
            out.align_shift = align == 1 ? -a : align == 2 ? -d : align == 3 ? -(a + d) / 2 : 0;
        }
        SpanBand band;
        band.ascent = fm.ascent;
        band.descent = fm.descent;
        band.kinds = {block.highlight_paragraph_override, block.highlight_character_override,
                      block.highlight_substituted};
        out.bands.push_back(band);
        out.blocks.push_back(&block);
        for (const SpanGlyphRun& run : sl.runs) {
            for (const SpanGlyph& g : run.glyphs) {
                PathGlyph pg;
                pg.span_index = sl.span_index;
                pg.span = si;
                pg.pen = g.x;
                pg.vertical = -sl.baseline_shift;
                if (run.font.outline(g.id, &pg.outline) && !pg.outline.empty()) {
                    for (auto& p : pg.outline.points) {
                        p.x = float(double(p.x) + pg.pen);
                        p.y = float(double(p.y) + pg.vertical);
                    }
                    pg.has_outline = true;
                }
                out.glyphs.push_back(std::move(pg));
            }
        }
    }
    out.length = layout.advance;
    return out;
}

void add_outline(gfx::Path& path, const gfx::GlyphOutline& o, const gfx::Matrix& m) {
    std::size_t k = 0;
    const auto pt = [&](double& x, double& y) {
        x = o.points[k].x;
        y = o.points[k].y;
        ++k;
        m.map(x, y);
    };
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    for (const auto verb : o.verbs) {
        switch (verb) {
            case gfx::GlyphOutline::Verb::kMove:
                pt(x1, y1);
                path.move_to(x1, y1);
                break;
            case gfx::GlyphOutline::Verb::kLine:
                pt(x1, y1);
                path.line_to(x1, y1);
                break;
            case gfx::GlyphOutline::Verb::kQuad:
                pt(x1, y1);
                pt(x2, y2);
                path.quad_to(x1, y1, x2, y2);
                break;
            case gfx::GlyphOutline::Verb::kCubic:
                pt(x1, y1);
                pt(x2, y2);
                pt(x3, y3);
                path.cubic_to(x1, y1, x2, y2, x3, y3);
                break;
            case gfx::GlyphOutline::Verb::kClose:
                path.close();
                break;
        }
    }
}

struct Placed {
    gfx::Matrix matrix;
    bool placed = false;
};

}  // namespace

int TextEngine::collect_runs(gfx::Canvas* canvas, const TextChunk& chunk, const TextPathGeom& geom,
                             const TextPathOpts& opts, std::vector<TextPathPlacement>* placements,
                             std::vector<TextOutline>* outlines) const {
    if (placements) placements->clear();
    if (outlines) outlines->clear();
    if (!is_usable() || !(geom.total_length > 0)) return 0;
    const PathLayout layout = lay_out(*this, chunk, opts.align);
    if (layout.glyphs.empty()) return 0;
    const double L = layout.length;
    const double P = geom.total_length;
    const double A = opts.available_length(P);
    const double s = opts.effective_start(P);
    const double anchor_shift = chunk.anchor == 1 ? -L / 2 : chunk.anchor == 2 ? -L : 0;
    const double S = opts.justify_shift(A, L) + anchor_shift;

    bool has_centre = false;
    double cx = 0, cy = 0;
    if (opts.effect == 4) {
        Rect box;
        for (int k = 0; k <= 64; ++k) {
            double x = 0, y = 0, a = 0;
            if (geom.point_at(k * P / 64, x, y, a)) box.add_point(x, y);
        }
        if (!box.is_empty()) {
            has_centre = true;
            cx = (box.left + box.right) / 2;
            cy = (box.top + box.bottom) / 2;
        }
    }

    const bool turned = opts.reverse_side || opts.backward;
    std::vector<Placed> placed(layout.glyphs.size());
    std::vector<TextPathPlacement> records(layout.glyphs.size());
    for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
        const PathGlyph& g = layout.glyphs[i];
        TextPathPlacement& rec = records[i];
        const double b = g.pen;
        const double n = i + 1 < layout.glyphs.size() ? layout.glyphs[i + 1].pen : L;
        rec.span_index = g.span_index;
        rec.pen_start = b;
        rec.pen_end = n;
        const double c = b + (n - b) * 0.5;
        const double e = c + S;
        const double d = opts.path_distance(P, s, e);
        rec.distance = d;
        if (e > A + 1e-9 || (opts.ranged && std::isfinite(A) && e < -1e-9)) continue;
        double X = 0, Y = 0, theta = 0;
        if (!geom.point_at(d, X, Y, theta)) continue;
        const double used = turned ? theta + kPi : theta;
        const double C = std::cos(used), N = std::sin(used);
        double ax = X, ay = Y, reference = c, reported = used;
        gfx::Matrix m{C, N, -N, C, 0, 0};  // rainbow
        switch (opts.effect) {
            case 1:
                m = {C, N, 0, C < 0 ? -1.0 : 1.0, 0, 0};
                break;
            case 2:
                m = {C, 0, -N, C, 0, 0};
                break;
            case 3: {
                double tx = 0, ty = 0, ta = 0;
                if (geom.point_at(opts.path_distance(P, s, b + S), tx, ty, ta)) {
                    ax = tx;
                    ay = ty;
                    reference = b;
                }
                const double f = opts.flipped ? -1 : 1;
                m = {f, 0, 0, f, 0, 0};
                reported = opts.flipped ? kPi : 0;
                break;
            }
            case 4:
                if (has_centre && std::hypot(ax - cx, ay - cy) > 1e-6) {
                    const double len = std::hypot(ax - cx, ay - cy);
                    double rx = (ax - cx) / len, ry = (ay - cy) / len;
                    if (rx * N - ry * C < 0) {
                        rx = -rx;
                        ry = -ry;
                    }
                    rx = -rx;
                    ry = -ry;
                    if (std::fabs(ry * C - rx * N) >= 0.05) m = {C, N, rx, ry, 0, 0};
                }
                break;
            default:
                break;
        }
        m.e = ax;
        m.f = ay;
        placed[i].matrix = m.concat(gfx::Matrix::translate(-reference, layout.align_shift));
        placed[i].placed = true;
        rec.placed = true;
        rec.x = ax;
        rec.y = ay;
        rec.angle = reported;
    }

    const auto drawable = [](const gfx::Matrix& m) {
        return std::fabs(m.a * m.d - m.c * m.b) > 1e-6;
    };
    int drawn = 0;
    if (canvas) {
        const std::array<std::uint32_t, 3> colours = {
            kParagraphOverrideHighlight, kCharacterOverrideHighlight, kSubstitutedFontHighlight};
        for (std::size_t kind = 0; kind < 3; ++kind) {
            gfx::Path boxes;
            for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
                const SpanBand& band = layout.bands[layout.glyphs[i].span];
                if (!placed[i].placed || !band.kinds[kind] || !(band.ascent < band.descent))
                    continue;
                const gfx::Matrix& m = placed[i].matrix;
                const double xs[4] = {records[i].pen_start, records[i].pen_end, records[i].pen_end,
                                      records[i].pen_start};
                const double ys[4] = {band.ascent, band.ascent, band.descent, band.descent};
                for (int k = 0; k < 4; ++k) {
                    double x = xs[k], y = ys[k];
                    m.map(x, y);
                    if (k == 0)
                        boxes.move_to(x, y);
                    else
                        boxes.line_to(x, y);
                }
                boxes.close();
            }
            if (boxes.empty()) continue;
            gfx::Paint paint;
            paint.argb = colours[kind];
            paint.antialias = true;
            canvas->draw_path(boxes, paint);
        }
        for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
            const PathGlyph& g = layout.glyphs[i];
            if (!placed[i].placed || !g.has_outline || !drawable(placed[i].matrix)) continue;
            // Drawn as a filled outline in path coordinates, so the canvas matrix stays the
            // page's and shaders keep their place on the page instead of turning with the glyph.
            gfx::Path glyph;
            add_outline(glyph, g.outline, placed[i].matrix);
            const DrawnTextBlock& block = *layout.blocks[g.span];
            if (block.stroke && block.stroke_first) canvas->draw_path(glyph, block.stroke_paint);
            if (block.fill) {
                gfx::Paint fill = block.fill_paint;
                fill.style = gfx::PaintStyle::fill;
                canvas->draw_path(glyph, fill);
            }
            if (block.stroke && !block.stroke_first) canvas->draw_path(glyph, block.stroke_paint);
            if (block.fill || block.stroke) ++drawn;
        }
    }
    if (outlines) {
        for (std::size_t i = 0; i < layout.glyphs.size(); ++i) {
            const PathGlyph& g = layout.glyphs[i];
            if (!placed[i].placed || !g.has_outline || !drawable(placed[i].matrix)) continue;
            Path p = path_from_outline(g.outline, placed[i].matrix);
            if (!p.empty()) outlines->push_back({0, g.span_index, std::move(p), {}, {}});
        }
    }
    if (placements) *placements = std::move(records);
    return drawn;
}

std::vector<TextOutline> TextEngine::text_path_outlines(const TextChunk& chunk,
                                                        const TextPathGeom& geom,
                                                        const TextPathOpts& opts) const {
    std::vector<TextOutline> out;
    collect_runs(nullptr, chunk, geom, opts, nullptr, &out);
    return out;
}

TextPathHandles TextEngine::text_path_handles(const TextChunk& chunk, const TextPathGeom& geom,
                                              const TextPathOpts& opts) const {
    TextPathHandles h;
    const double P = geom.total_length;
    if (!is_usable() || !(P > 0)) return h;
    std::vector<TextPathPlacement> records;
    collect_runs(nullptr, chunk, geom, opts, &records, nullptr);
    if (records.empty()) return h;
    const double L = records.back().pen_end;
    const double s = opts.effective_start(P);
    const double A = opts.available_length(P);
    const double anchor_shift = chunk.anchor == 1 ? -L / 2 : chunk.anchor == 2 ? -L : 0;
    const double shift = opts.justify_shift(A, L) + anchor_shift;
    const double o = std::isfinite(A) && A < shift + L ? A : shift + L;
    h.valid = true;
    h.path_length = P;
    h.text_length = L;
    h.start_offset = opts.start_offset;
    h.start_shift = shift + s - opts.start_offset;
    h.end_offset = opts.end_offset;
    h.half_span = (o - shift) / 2;
    h.reverse_side = opts.reverse_side;
    const bool turned = opts.reverse_side || opts.backward;
    const auto handle = [&](double offset) {
        TextPathHandle out;
        out.distance = std::clamp(opts.path_distance(P, s, offset), 0.0, P);
        double x = 0, y = 0, a = 0;
        if (geom.point_at(out.distance, x, y, a)) {
            out.x = x;
            out.y = y;
            out.angle = turned ? a + kPi : a;
        }
        return out;
    };
    h.start = handle(shift);
    h.middle = handle(shift + h.half_span);
    h.end = handle(o);
    return h;
}

}  // namespace svgscene
