#include "gfx/surface_canvas.h"

#include <cairo.h>

#include <cmath>

#include "gfx/text_draw.h"

namespace gfx {
namespace {

void set_colour(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

cairo_antialias_t to_cairo(Antialias a) {
    return a == Antialias::none ? CAIRO_ANTIALIAS_NONE : CAIRO_ANTIALIAS_DEFAULT;
}

}  // namespace

Canvas::Canvas(Surface& surface) : cr_(cairo_create(surface.cairo_surface())) {}

Canvas::~Canvas() { cairo_destroy(cr_); }

void Canvas::save() { cairo_save(cr_); }
void Canvas::restore() { cairo_restore(cr_); }
void Canvas::translate(double dx, double dy) { cairo_translate(cr_, dx, dy); }

void Canvas::scale(double sx, double sy) {
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return;
    cairo_scale(cr_, sx, sy);
}

void Canvas::clip_rect(double left, double top, double right, double bottom) {
    cairo_antialias_t previous = cairo_get_antialias(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_clip(cr_);
    cairo_set_antialias(cr_, previous);
}

void Canvas::fill_rect(double left, double top, double right, double bottom, std::uint32_t argb) {
    if (!(right > left) || !(bottom > top)) return;
    cairo_save(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    set_colour(cr_, argb);
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Canvas::stroke_line(double x0, double y0, double x1, double y1, std::uint32_t argb,
                         double width, Antialias antialias) {
    cairo_save(cr_);
    cairo_set_antialias(cr_, to_cairo(antialias));
    set_colour(cr_, argb);
    cairo_set_line_width(cr_, width);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Canvas::stroke_rect(double left, double top, double right, double bottom, std::uint32_t argb,
                         double width, Antialias antialias) {
    cairo_save(cr_);
    cairo_set_antialias(cr_, to_cairo(antialias));
    set_colour(cr_, argb);
    cairo_set_line_width(cr_, width);
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Canvas::draw_text(const std::string& utf8, double x, double y, const TextFace& face,
                       double size, std::uint32_t argb) {
    cairo_save(cr_);
    set_colour(cr_, argb);
    draw_shaped_text(cr_, utf8, x, y, face, size);
    cairo_restore(cr_);
}

}  // namespace gfx
