// The canvas's effect layers: filter layers run on their own offscreen image (so that content
// outside the clip can feed them) and luminance mask layers.
#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "gfx/image_filter.h"
#include "gfx/picture.h"
#include "gfx/surface_canvas.h"

namespace gfx {

void Canvas::save_filter_layer(std::shared_ptr<const ImageFilter> filter, const Rect& region) {
    if (recorder_) {
        PictureOp op;
        op.kind = PictureOp::Kind::save_filter_layer;
        op.filter = filter;
        op.rect = region;
        record(std::move(op));
    }
    State s = top();
    s.punches.clear();
    s.kind = Kind::plain;
    s.layer_pixels = 0;
    s.filter = filter;
    s.outer_cr = nullptr;
    // Under a rotation or skew the layer is filtered in the matrix's scale-only space and the
    // result drawn through the remaining rotation or skew, so that blurs, offsets and radii
    // keep their user-space directions.
    Matrix layer_ctm = s.ctm, remainder;
    if (std::fabs(s.ctm.b) > 1e-12 || std::fabs(s.ctm.c) > 1e-12) {
        double sx = std::hypot(s.ctm.a, s.ctm.b), sy = std::hypot(s.ctm.c, s.ctm.d);
        if (sx > 0 && sy > 0) {
            layer_ctm = Matrix::scale(sx, sy);
            remainder = Matrix{s.ctm.a / sx, s.ctm.b / sx, s.ctm.c / sy, s.ctm.d / sy, s.ctm.e, s.ctm.f};
        }
    }
    Matrix remainder_inverse;
    bool make = direct() && !s.dead && filter && remainder.invert(remainder_inverse);
    Rect area;
    if (make) {
        double reach = std::ceil(filter_reach(*filter, layer_ctm)) + 1;
        Rect grown = remainder.is_identity() ? s.clip : mapped_rect_bounds(s.clip, remainder_inverse);
        grown.outset(reach);
        Rect dev = mapped_rect_bounds(region, layer_ctm);
        area = Rect{std::floor(std::max(grown.left, dev.left)), std::floor(std::max(grown.top, dev.top)),
                    std::ceil(std::min(grown.right, dev.right)),
                    std::ceil(std::min(grown.bottom, dev.bottom))};
        make = area.left < area.right && area.top < area.bottom && std::isfinite(area.left) &&
               std::isfinite(area.right) && std::isfinite(area.top) && std::isfinite(area.bottom) &&
               area.right - area.left < 32768 && area.bottom - area.top < 32768;
    }
    std::uint64_t pixels = 0;
    if (make) {
        pixels = static_cast<std::uint64_t>(area.right - area.left) *
                 static_cast<std::uint64_t>(area.bottom - area.top);
        make = open_layer_pixels_ + pixels <= layer_budget_;
    }
    if (!make) {
        // Nothing to filter with (or past the budget): an ordinary save.
        stack_.push_back(std::move(s));
        if (direct()) cairo_save(cr_);
        return;
    }
    int w = static_cast<int>(area.right - area.left), h = static_cast<int>(area.bottom - area.top);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        stack_.push_back(std::move(s));
        cairo_save(cr_);
        return;
    }
    cairo_surface_set_device_offset(surface, -area.left, -area.top);
    s.kind = Kind::filter_layer;
    s.ctm = layer_ctm;
    s.filter_ctm = layer_ctm;
    s.filter_remainder = remainder;
    s.layer_pixels = pixels;
    s.layer_device = area;
    s.clip = area;  // the layer may hold content beyond the clip: the filter can move it in
    s.outer_cr = cr_;
    open_layer_pixels_ += pixels;
    cr_ = cairo_create(surface);
    cairo_surface_destroy(surface);  // the context holds it
    stack_.push_back(std::move(s));
    sync_matrix();
}

void Canvas::composite_filter_layer(State& state) {
    cairo_surface_t* surface = cairo_get_target(cr_);
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    FilterSpace space;
    space.ctm = state.filter_ctm;
    space.left = static_cast<int>(state.layer_device.left);
    space.top = static_cast<int>(state.layer_device.top);
    FilterImage source = filter_image_from_argb(data, w, h, stride);
    FilterImage result = run_image_filter(*state.filter, source, space);
    filter_image_to_argb(result, data, stride);
    cairo_surface_mark_dirty(surface);
    cairo_surface_reference(surface);
    cairo_destroy(cr_);
    cr_ = state.outer_cr;
    cairo_save(cr_);
    const Matrix& r = state.filter_remainder;
    cairo_matrix_t cm{r.a, r.b, r.c, r.d, r.e, r.f};
    cairo_set_matrix(cr_, &cm);
    cairo_surface_set_device_offset(surface, 0, 0);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr_, surface, state.layer_device.left, state.layer_device.top);
    cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(surface);
}

void Canvas::save_luminance_mask_layer() {
    if (recorder_) {
        PictureOp op;
        op.kind = PictureOp::Kind::save_mask_layer;
        record(std::move(op));
    }
    State s = top();
    s.punches.clear();
    s.kind = Kind::plain;
    s.layer_pixels = 0;
    // In a dead state the group stays empty and the mask hides everything.
    s.kind = direct() ? Kind::mask_layer : Kind::plain;
    stack_.push_back(std::move(s));
    if (!direct()) return;
    cairo_save(cr_);
    cairo_push_group(cr_);
}

void Canvas::composite_mask_layer() {
    cairo_pattern_t* group = cairo_pop_group(cr_);
    cairo_surface_t* source = nullptr;
    cairo_pattern_t* coverage = group;
    cairo_surface_t* a8 = nullptr;
    if (cairo_pattern_get_surface(group, &source) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(source) == CAIRO_SURFACE_TYPE_IMAGE) {
        cairo_surface_flush(source);
        int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
        int sstride = cairo_image_surface_get_stride(source);
        const unsigned char* sdata = cairo_image_surface_get_data(source);
        a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        int astride = cairo_image_surface_get_stride(a8);
        unsigned char* adata = cairo_image_surface_get_data(a8);
        for (int y = 0; y < h && sdata && adata; ++y) {
            auto* row = reinterpret_cast<const std::uint32_t*>(sdata + static_cast<std::size_t>(y) * sstride);
            for (int x = 0; x < w; ++x) {
                std::uint32_t p = row[x];
                std::uint32_t a = p >> 24;
                double l = 0;
                if (a > 0) {
                    // The unpremultiplied colour's luminance: opacity does not weaken it.
                    l = (0.2126 * ((p >> 16) & 0xFF) + 0.7152 * ((p >> 8) & 0xFF) +
                         0.0722 * (p & 0xFF)) / a;
                }
                adata[static_cast<std::size_t>(y) * astride + x] =
                    static_cast<unsigned char>(std::lround(std::clamp(l, 0.0, 1.0) * 255));
            }
        }
        cairo_surface_mark_dirty(a8);
        double dx = 0, dy = 0;
        cairo_surface_get_device_offset(source, &dx, &dy);
        cairo_surface_set_device_offset(a8, dx, dy);
        coverage = cairo_pattern_create_for_surface(a8);
        cairo_matrix_t pm;
        cairo_pattern_get_matrix(group, &pm);
        cairo_pattern_set_matrix(coverage, &pm);
    }
    cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(cr_, coverage);
    cairo_paint(cr_);
    if (coverage != group) cairo_pattern_destroy(coverage);
    if (a8) cairo_surface_destroy(a8);
    cairo_pattern_destroy(group);
    cairo_restore(cr_);
}

}  // namespace gfx
