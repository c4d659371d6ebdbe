// Canvas operations of text drawing: rotation about a point, painted rectangles and glyph runs.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "gfx/cairo_font_faces.h"
#include "gfx/device_path.h"
#include "gfx/glyph_run_clusters.h"
#include "gfx/picture.h"
#include "gfx/surface_canvas.h"
#include "gfx/text_blob.h"
#include "gfx/utf8.h"

namespace gfx {
namespace {

constexpr double kPi = 3.14159265358979323846;

void append_outline(Path& path, const GlyphOutline& o, double dx, double dy) {
    std::size_t k = 0;
    for (GlyphOutline::Verb v : o.verbs) {
        switch (v) {
            case GlyphOutline::Verb::kMove:
                path.move_to(o.points[k].x + dx, o.points[k].y + dy);
                k += 1;
                break;
            case GlyphOutline::Verb::kLine:
                path.line_to(o.points[k].x + dx, o.points[k].y + dy);
                k += 1;
                break;
            case GlyphOutline::Verb::kQuad:
                path.quad_to(o.points[k].x + dx, o.points[k].y + dy, o.points[k + 1].x + dx,
                             o.points[k + 1].y + dy);
                k += 2;
                break;
            case GlyphOutline::Verb::kCubic:
                path.cubic_to(o.points[k].x + dx, o.points[k].y + dy, o.points[k + 1].x + dx,
                              o.points[k + 1].y + dy, o.points[k + 2].x + dx,
                              o.points[k + 2].y + dy);
                k += 3;
                break;
            case GlyphOutline::Verb::kClose: path.close(); break;
        }
    }
}

// The ink box of the blob in its own space; empty when no glyph has ink.
Rect blob_bounds(const TextBlob& blob, double x, double y) {
    Rect r;
    for (const TextBlobRun& run : blob.runs) {
        for (std::size_t i = 0; i < run.glyphs.size() && i < run.positions.size(); ++i) {
            const GlyphBounds b = run.font.bounds(run.glyphs[i]);
            if (b.empty()) continue;
            const double gx = run.positions[i].x + x, gy = run.positions[i].y + y;
            r.add(gx + b.left, gy + b.top);
            r.add(gx + b.right, gy + b.bottom);
        }
    }
    return r;
}

bool finite_blob(const TextBlob& blob, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    for (const TextBlobRun& run : blob.runs) {
        if (!(run.font.size() > 0) || !std::isfinite(run.font.size())) return false;
        for (const GlyphPoint& p : run.positions)
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    }
    return true;
}

}  // namespace

bool run_clusters(const TextBlobRun& run, std::vector<std::pair<int, int>>* out) {
    out->clear();
    const std::size_t n = run.glyphs.size();
    if (run.text.empty() || n == 0 || run.clusters.size() != n ||
        !valid_utf8(run.text.data(), run.text.size()))
        return false;
    const std::size_t len = run.text.size();
    auto boundary = [&](std::size_t at) {
        return at == 0 || at == len || (static_cast<unsigned char>(run.text[at]) & 0xC0) != 0x80;
    };
    std::size_t g = 0;
    while (g < n) {
        const std::uint32_t c = run.clusters[g];
        std::size_t e = g;
        while (e < n && run.clusters[e] == c) ++e;
        if (c >= len || (g > 0 && c <= run.clusters[g - 1]) || !boundary(c)) return false;
        const std::size_t start = g == 0 ? 0 : c;
        const std::size_t next = e < n ? run.clusters[e] : len;
        if (next <= c || next > len || !boundary(next)) return false;
        out->emplace_back(int(next - start), int(e - g));
        g = e;
    }
    return true;
}

void Canvas::rotate(double degrees, double px, double py) {
    if (!std::isfinite(degrees) || !std::isfinite(px) || !std::isfinite(py)) return;
    const double r = degrees * kPi / 180;
    const double c = std::cos(r), s = std::sin(r);
    concat(Matrix::translate(px, py).concat(Matrix{c, s, -s, c, 0, 0}).concat(
        Matrix::translate(-px, -py)));
}

void Canvas::draw_rect(double left, double top_, double right, double bottom, const Paint& paint) {
    if (!(right > left) || !(bottom > top_)) return;
    draw_path(rect_path(left, top_, right, bottom), paint);
}

void Canvas::draw_text_blob(const std::shared_ptr<const TextBlob>& blob, double x, double y,
                            const Paint& paint) {
    if (!blob || blob->runs.empty() || !finite_blob(*blob, x, y)) return;
    const bool stroke = paint.style == PaintStyle::stroke;
    if (stroke && !(std::isfinite(paint.stroke_width) && paint.stroke_width >= 0)) return;
    const State& s = top();
    if (recorder_) {
        PictureOp op;
        op.kind = PictureOp::Kind::draw_text_blob;
        op.text_blob = blob;
        op.paint = std::make_shared<Paint>(paint);
        op.x = x;
        op.y = y;
        Rect local = blob_bounds(*blob, x, y);
        if (!s.dead && !local.is_empty()) {
            op.rect = rect_path(local.left, local.top, local.right, local.bottom).mapped_bounds(s.ctm);
            const double m = std::sqrt(std::max(s.ctm.a * s.ctm.a + s.ctm.b * s.ctm.b,
                                                s.ctm.c * s.ctm.c + s.ctm.d * s.ctm.d));
            op.rect.outset((stroke ? paint.stroke_width * std::max(1.0, paint.miter_limit) * m : 0) + 2);
        }
        record(std::move(op));
        return;
    }
    if (s.dead || !cr_) return;
    const bool image_target =
        cairo_surface_get_type(cairo_get_group_target(cr_)) == CAIRO_SURFACE_TYPE_IMAGE;
    if (!stroke && !image_target && draw_blob_as_text(*blob, x, y, paint)) return;
    draw_blob_as_paths(*blob, x, y, paint);
}

void Canvas::draw_blob_as_paths(const TextBlob& blob, double x, double y, const Paint& paint) {
    Path path;
    GlyphOutline outline;
    for (const TextBlobRun& run : blob.runs) {
        for (std::size_t i = 0; i < run.glyphs.size() && i < run.positions.size(); ++i) {
            if (!run.font.outline(run.glyphs[i], &outline)) continue;
            append_outline(path, outline, run.positions[i].x + x, run.positions[i].y + y);
        }
    }
    if (!path.empty()) draw_path(path, paint);
}

bool Canvas::draw_blob_as_text(const TextBlob& blob, double x, double y, const Paint& paint) {
    const Matrix& m = top().ctm;
    for (const TextBlobRun& run : blob.runs) {
        if (!run.font.typeface() || !cairo_face_for(*run.font.typeface())) return false;
        for (const GlyphPoint& p : run.positions) {
            double dx = p.x + x, dy = p.y + y;
            m.map(dx, dy);
            if (!(std::fabs(dx) < kMaxDeviceCoordinate && std::fabs(dy) < kMaxDeviceCoordinate))
                return false;
        }
    }
    // Shaders and blend modes paint through the path form.
    if (paint.shader || paint.blend != BlendMode::src_over) return false;
    cairo_save(cr_);
    cairo_set_source_rgba(cr_, ((paint.argb >> 16) & 0xFF) / 255.0, ((paint.argb >> 8) & 0xFF) / 255.0,
                          (paint.argb & 0xFF) / 255.0, (paint.argb >> 24) / 255.0);
    std::vector<cairo_glyph_t> glyphs;
    std::vector<std::pair<int, int>> pairs;
    std::vector<cairo_text_cluster_t> clusters;
    for (const TextBlobRun& run : blob.runs) {
        cairo_set_font_face(cr_, cairo_face_for(*run.font.typeface()));
        cairo_set_font_size(cr_, run.font.size());
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, paint.antialias ? CAIRO_ANTIALIAS_GRAY
                                                                  : CAIRO_ANTIALIAS_NONE);
        const std::string variations = cairo_variations_text(*run.font.typeface());
        if (!variations.empty()) cairo_font_options_set_variations(options, variations.c_str());
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
        const std::size_t n = std::min(run.glyphs.size(), run.positions.size());
        glyphs.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            glyphs[i] = {run.glyphs[i], run.positions[i].x + x, run.positions[i].y + y};
        if (n == run.glyphs.size() && run_clusters(run, &pairs)) {
            clusters.resize(pairs.size());
            for (std::size_t i = 0; i < pairs.size(); ++i)
                clusters[i] = {pairs[i].first, pairs[i].second};
            cairo_show_text_glyphs(cr_, run.text.data(), int(run.text.size()), glyphs.data(),
                                   int(n), clusters.data(), int(clusters.size()),
                                   cairo_text_cluster_flags_t(0));
        } else {
            cairo_show_glyphs(cr_, glyphs.data(), int(n));
        }
    }
    cairo_restore(cr_);
    return true;
}

}  // namespace gfx
