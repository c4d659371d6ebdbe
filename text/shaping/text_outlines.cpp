// Outlines of straight text: glyphs (or their colour layers) and decoration bands, placed as
// the chunk is drawn.
#include "text/shaping/text_outlines.h"

#include "text/shaping/span_layout.h"
#include "text/shaping/text_drawing.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

Point mapped(const gfx::Matrix& m, double x, double y) {
    m.map(x, y);
    return {x, y};
}

struct Shape {
    gfx::GlyphOutline outline;
    float x = 0, y = 0;
    std::string fill, opacity;
};

void append_rect(std::vector<TextOutline>& out, int chunk, int span, const gfx::Matrix& m,
                 double left, double top, double right, double height) {
    if (!(height > 0)) height = 1;
    Path p;
    auto add = [&p](SegmentKind kind, Point at) {
        Segment seg;
        seg.kind = kind;
        seg.p1 = at;
        p.segments.push_back(seg);
    };
    add(SegmentKind::move, mapped(m, left, top));
    add(SegmentKind::line, mapped(m, right, top));
    add(SegmentKind::line, mapped(m, right, top + height));
    add(SegmentKind::line, mapped(m, left, top + height));
    add(SegmentKind::close, Point{});
    out.push_back({chunk, span, std::move(p), {}, {}});
}

}  // namespace

Path path_from_outline(const gfx::GlyphOutline& o, const gfx::Matrix& m) {
    Path p;
    std::size_t k = 0;
    auto pt = [&](std::size_t i) { return mapped(m, o.points[i].x, o.points[i].y); };
    for (gfx::GlyphOutline::Verb v : o.verbs) {
        Segment s;
        switch (v) {
            case gfx::GlyphOutline::Verb::kMove:
                s.kind = SegmentKind::move;
                s.p1 = pt(k);
                k += 1;
                break;
            case gfx::GlyphOutline::Verb::kLine:
                s.kind = SegmentKind::line;
                s.p1 = pt(k);
                k += 1;
                break;
            case gfx::GlyphOutline::Verb::kQuad:
                s.kind = SegmentKind::quadratic;
                s.p1 = pt(k);
                s.p2 = pt(k + 1);
                k += 2;
                break;
            case gfx::GlyphOutline::Verb::kCubic:
                s.kind = SegmentKind::cubic;
                s.p1 = pt(k);
                s.p2 = pt(k + 1);
                s.p3 = pt(k + 2);
                k += 3;
                break;
            case gfx::GlyphOutline::Verb::kClose: s.kind = SegmentKind::close; break;
        }
        p.segments.push_back(s);
    }
    return p;
}

std::vector<TextOutline> TextEngine::shape_node_runs(const std::vector<TextChunk>& chunks) const {
    std::vector<TextOutline> out;
    if (!is_usable()) return out;
    for (std::size_t ci = 0; ci < chunks.size(); ++ci) {
        const TextChunk& chunk = chunks[ci];
        const ChunkLayout layout = layout_chunk(*this, chunk);
        struct Kept {
            const SpanLayout* span;
            std::vector<Shape> shapes;
        };
        std::vector<Kept> kept;
        for (const SpanLayout& sl : layout.spans) {
            Kept k{&sl, {}};
            for (const SpanGlyphRun& r : sl.runs) {
                ColrTables colr;
                bool colr_read = false;
                for (const SpanGlyph& g : r.glyphs) {
                    Shape shape{{}, g.x, g.y, {}, {}};
                    if (r.font.outline(g.id, &shape.outline)) {
                        k.shapes.push_back(std::move(shape));
                        continue;
                    }
                    if (!colr_read) {
                        colr = colr_tables_for(r.font.typeface().get());
                        colr_read = true;
                    }
                    if (!colr.has_colr) continue;
                    const auto* colr_bytes = reinterpret_cast<const std::uint8_t*>(colr.colr.data());
                    const auto* cpal_bytes =
                        colr.cpal.empty() ? nullptr
                                          : reinterpret_cast<const std::uint8_t*>(colr.cpal.data());
                    for (const ColrLayer& layer : colr_layers(colr_bytes, colr.colr.size(),
                                                              cpal_bytes, colr.cpal.size(), g.id)) {
                        Shape ls{{}, g.x, g.y, layer.fill, layer.opacity};
                        if (r.font.outline(layer.glyph, &ls.outline))
                            k.shapes.push_back(std::move(ls));
                    }
                }
            }
            if (!k.shapes.empty() || sl.decoration != 0) kept.push_back(std::move(k));
        }
        if (kept.empty()) continue;
        gfx::Matrix cell;
        const bool has_cell = vertical_cell_matrix(*this, chunk, &cell);
        // Laid-out positions to the element: origin, vertical cell, font scales, rotation.
        const gfx::Matrix place = chunk_placement(chunk, layout, has_cell ? &cell : nullptr);
        // Bands are computed with the origin already in them.
        const gfx::Matrix band = place.concat(gfx::Matrix::translate(-layout.origin_x, -layout.origin_y));
        for (const Kept& k : kept) {
            const int span = k.span->span_index;
            for (const Shape& s : k.shapes) {
                const gfx::Matrix m = place.concat(gfx::Matrix::translate(s.x, s.y));
                Path p = path_from_outline(s.outline, m);
                if (!p.empty()) out.push_back({int(ci), span, std::move(p), s.fill, s.opacity});
            }
            const SpanLayout& sl = *k.span;
            const double left = float(sl.pen_start) + float(layout.origin_x);
            const double right = float(sl.pen_end) + float(layout.origin_x);
            const double base = chunk.y - sl.baseline_shift;
            const DecorationMetrics& dm = sl.metrics;
            if (sl.decoration & 1)
                append_rect(out, int(ci), span, band, left, base + dm.underline_position, right,
                            dm.underline_thickness);
            if (sl.decoration & 4)
                append_rect(out, int(ci), span, band, left,
                            base + dm.line_through_position - dm.line_through_thickness, right,
                            dm.line_through_thickness);
            if (sl.decoration & 2)
                append_rect(out, int(ci), span, band, left, base + dm.ascent, right,
                            dm.underline_thickness);
        }
    }
    return out;
}

}  // namespace svgscene
