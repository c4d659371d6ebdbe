#include "gfx/surface_canvas.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "gfx/device_path.h"
#include "gfx/image_make.h"
#include "gfx/picture.h"
#include "gfx/text_draw.h"

namespace gfx {
namespace {

void set_colour(cairo_t* cr, std::uint32_t argb) {
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
}

cairo_operator_t to_operator(BlendMode mode, bool image_target) {
    switch (mode) {
        case BlendMode::src_over: return CAIRO_OPERATOR_OVER;
        case BlendMode::multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::darken: return CAIRO_OPERATOR_DARKEN;
        case BlendMode::lighten: return CAIRO_OPERATOR_LIGHTEN;
        case BlendMode::color_dodge: return CAIRO_OPERATOR_COLOR_DODGE;
        case BlendMode::color_burn: return CAIRO_OPERATOR_COLOR_BURN;
        case BlendMode::hard_light: return CAIRO_OPERATOR_HARD_LIGHT;
        case BlendMode::soft_light: return CAIRO_OPERATOR_SOFT_LIGHT;
        case BlendMode::difference: return CAIRO_OPERATOR_DIFFERENCE;
        case BlendMode::exclusion: return CAIRO_OPERATOR_EXCLUSION;
        case BlendMode::hue: return CAIRO_OPERATOR_HSL_HUE;
        case BlendMode::saturation: return CAIRO_OPERATOR_HSL_SATURATION;
        case BlendMode::color: return CAIRO_OPERATOR_HSL_COLOR;
        case BlendMode::luminosity: return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case BlendMode::clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::src: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::dst: return CAIRO_OPERATOR_DEST;
        case BlendMode::dst_over: return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::src_in: return CAIRO_OPERATOR_IN;
        case BlendMode::dst_in: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::src_out: return CAIRO_OPERATOR_OUT;
        case BlendMode::dst_out: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::src_atop: return CAIRO_OPERATOR_ATOP;
        case BlendMode::dst_atop: return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::xor_: return CAIRO_OPERATOR_XOR;
        case BlendMode::plus: return CAIRO_OPERATOR_ADD;
        case BlendMode::modulate:
            // Image targets run their own pixel loop (composite_layer); vector targets have no
            // operator for it and multiply instead.
            return image_target ? CAIRO_OPERATOR_OVER : CAIRO_OPERATOR_MULTIPLY;
    }
    return CAIRO_OPERATOR_OVER;
}

// Largest stretch the matrix gives a unit length (a bound, not exact).
double matrix_norm(const Matrix& m) {
    return std::sqrt(std::max(m.a * m.a + m.b * m.b, m.c * m.c + m.d * m.d)) *
           std::sqrt(2.0);
}

// How far a stroke reaches beyond its outline, in device units.
double stroke_reach(const Paint& paint, const Matrix& ctm) {
    if (paint.style != PaintStyle::stroke) return 1;
    if (paint.stroke_width == 0) return 2;
    double k = 0.5;
    if (paint.join == LineJoin::miter) k *= std::max(1.0, paint.miter_limit);
    if (paint.cap == LineCap::square) k = std::max(k, 0.5 * std::sqrt(2.0));
    return k * paint.stroke_width * matrix_norm(ctm) + 2;
}

// Dashes Cairo would choke on, or that would be too many to lay out, leave the stroke solid.
bool usable_dash(const Paint& paint, const Path& path) {
    const auto& d = paint.dash;
    if (d.size() < 2 || d.size() % 2 != 0 || !std::isfinite(paint.dash_offset)) return false;
    double sum = 0;
    for (double v : d) {
        if (!std::isfinite(v) || v < 0) return false;
        sum += v;
    }
    if (!(sum > 0) || !std::isfinite(sum)) return false;
    double length = path.approximate_length();
    if (!std::isfinite(length)) return false;
    return length / sum * static_cast<double>(d.size()) <= 1e6;
}

Paint stroke_paint(std::uint32_t argb, double width, bool antialias) {
    Paint paint;
    paint.argb = argb;
    paint.style = PaintStyle::stroke;
    paint.stroke_width = width;
    paint.antialias = antialias;
    return paint;
}

// Blend modes for which a transparent source leaves the destination as it is.
bool transparent_source_keeps_backdrop(BlendMode mode) {
    switch (mode) {
        case BlendMode::clear:
        case BlendMode::src:
        case BlendMode::src_in:
        case BlendMode::dst_in:
        case BlendMode::src_out:
        case BlendMode::dst_atop:
        case BlendMode::modulate: return false;
        default: return true;
    }
}

PictureOp make_op(PictureOp::Kind kind) {
    PictureOp op;
    op.kind = kind;
    return op;
}

}  // namespace

Canvas::Canvas(Surface& surface) : cr_(cairo_create(surface.cairo_surface())) {
    State base;
    base.clip = Rect{0, 0, static_cast<double>(surface.width()),
                     static_cast<double>(surface.height())};
    stack_.push_back(base);
}

Canvas::Canvas(PictureRecorder& recorder, const Rect& cull) : recorder_(&recorder) {
    State base;
    base.clip = cull;
    stack_.push_back(base);
}

Canvas::~Canvas() {
    if (cr_) {
        restore_to_count(0);
        cairo_destroy(cr_);
    }
}

bool Canvas::status_ok() const { return !cr_ || cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }

void Canvas::record(PictureOp op) { recorder_->ops_.push_back(std::move(op)); }

void Canvas::record_clip(int kind, const Path& path, bool antialias) {
    PictureOp op = make_op(static_cast<PictureOp::Kind>(kind));
    op.path = std::make_shared<Path>(path);
    op.antialias = antialias;
    record(std::move(op));
}

void Canvas::sync_matrix() {
    if (!direct() || top().dead) return;
    const Matrix& m = top().ctm;
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.e, m.f};
    cairo_set_matrix(cr_, &cm);
}

void Canvas::save() {
    if (recorder_) record(make_op(PictureOp::Kind::save));
    State s = top();
    s.kind = Kind::plain;
    s.punches.clear();
    s.layer_pixels = 0;
    stack_.push_back(std::move(s));
    if (direct()) cairo_save(cr_);
}

void Canvas::restore() {
    if (stack_.size() <= 1) return;
    if (top().kind == Kind::deferred_layer) {
        State state = std::move(stack_.back());
        stack_.pop_back();
        recorder_ = nullptr;
        auto picture = std::make_shared<Picture>(std::move(state.deferred->ops_), Rect{});
        composite_deferred(state, *picture);
        return;
    }
    if (recorder_) record(make_op(PictureOp::Kind::restore));
    State state = std::move(stack_.back());
    stack_.pop_back();
    if (direct()) {
        close_punches(state);
        if (state.kind == Kind::layer) {
            composite_layer(state);
        } else if (state.kind == Kind::filter_layer) {
            composite_filter_layer(state);
        } else if (state.kind == Kind::mask_layer) {
            composite_mask_layer();
        } else {
            cairo_restore(cr_);
        }
    }
    open_layer_pixels_ -= state.layer_pixels;
}

void Canvas::restore_to_count(int count) {
    while (save_count() > std::max(count, 0)) restore();
}

void Canvas::translate(double dx, double dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    concat(Matrix::translate(dx, dy));
}

void Canvas::scale(double sx, double sy) {
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return;
    concat(Matrix::scale(sx, sy));
}

void Canvas::concat(const Matrix& m) {
    if (recorder_) {
        PictureOp op = make_op(PictureOp::Kind::concat);
        op.matrix = m;
        record(std::move(op));
    }
    State& s = top();
    if (s.dead) return;
    Matrix next = s.ctm.concat(m);
    if (!m.is_drawable() || !next.is_drawable()) {
        s.dead = true;
        return;
    }
    s.ctm = next;
    sync_matrix();
}

void Canvas::clip_rect(double left, double top_, double right, double bottom) {
    Path p = rect_path(left, top_, right, bottom);
    if (recorder_) {
        PictureOp op = make_op(PictureOp::Kind::clip_rect);
        op.rect = Rect{left, top_, right, bottom};
        record(std::move(op));
    }
    State& s = top();
    if (s.dead) return;
    if (!p.is_finite() || !(right >= left) || !(bottom >= top_)) {
        s.clip = Rect{};  // nothing survives an unusable clip
        if (direct()) {
            cairo_new_path(cr_);
            cairo_rectangle(cr_, 0, 0, 0, 0);
            cairo_clip(cr_);
        }
        return;
    }
    Rect device = p.mapped_bounds(s.ctm);
    s.clip = Rect{std::max(s.clip.left, device.left), std::max(s.clip.top, device.top),
                  std::min(s.clip.right, device.right), std::min(s.clip.bottom, device.bottom)};
    if (!direct()) return;
    Path dev;
    device_path(p, s.clip, false, dev);
    cairo_antialias_t previous = cairo_get_antialias(cr_);
    emit_path(dev);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    cairo_set_antialias(cr_, previous);
}

void Canvas::clip_path(const Path& path, bool antialias) {
    if (recorder_) record_clip(static_cast<int>(PictureOp::Kind::clip_path), path, antialias);
    State& s = top();
    if (s.dead) return;
    Rect device = path.mapped_bounds(s.ctm);
    if (!path.is_finite() || device.is_empty()) {
        s.clip = Rect{};
    } else {
        s.clip = Rect{std::max(s.clip.left, device.left), std::max(s.clip.top, device.top),
                      std::min(s.clip.right, device.right), std::min(s.clip.bottom, device.bottom)};
    }
    if (!direct()) return;
    Path dev;
    if (!s.clip.is_empty()) {
        Rect keep = s.clip;
        keep.outset(2);
        device_path(path, keep, false, dev);
    }
    emit_path(dev);
    cairo_antialias_t previous = cairo_get_antialias(cr_);
    cairo_set_antialias(cr_, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr_, path.fill_rule() == FillRule::even_odd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                    : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    cairo_set_antialias(cr_, previous);
}

void Canvas::clip_out_path(const Path& path, bool antialias) {
    if (recorder_) record_clip(static_cast<int>(PictureOp::Kind::clip_out_path), path, antialias);
    State& s = top();
    if (s.dead || stack_.size() <= 1 || !path.is_finite() || !direct()) return;
    Punch punch;
    Rect keep = s.clip;
    keep.outset(2);
    device_path(path, keep, false, punch.device_path);
    punch.device_path.set_fill_rule(path.fill_rule());
    punch.antialias = antialias;
    // Cairo clips only by intersection: draw into a group and cut the outline out of it at the
    // matching restore.
    cairo_push_group(cr_);
    s.punches.push_back(std::move(punch));
}

void Canvas::close_punches(State& state) {
    for (auto it = state.punches.rbegin(); it != state.punches.rend(); ++it) {
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        emit_path(it->device_path);
        cairo_set_fill_rule(cr_, it->device_path.fill_rule() == FillRule::even_odd
                                     ? CAIRO_FILL_RULE_EVEN_ODD
                                     : CAIRO_FILL_RULE_WINDING);
        cairo_set_antialias(cr_, it->antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
        cairo_set_operator(cr_, CAIRO_OPERATOR_DEST_OUT);
        cairo_set_source_rgba(cr_, 0, 0, 0, 1);
        cairo_fill(cr_);
        cairo_restore(cr_);
        cairo_pop_group_to_source(cr_);
        cairo_paint(cr_);
    }
    state.punches.clear();
}

void Canvas::save_layer(const Paint* paint) {
    double alpha = paint ? (paint->argb >> 24) / 255.0 : 1.0;
    BlendMode blend = paint ? paint->blend : BlendMode::src_over;
    if (recorder_) {
        PictureOp op = make_op(PictureOp::Kind::save_layer);
        if (paint) op.paint = std::make_shared<Paint>(*paint);
        record(std::move(op));
    }
    push_layer(alpha, blend);
}

void Canvas::save_layer_alpha(double alpha) {
    Paint p;
    p.set_alpha(std::isfinite(alpha) ? alpha : 1.0);
    save_layer(&p);
}

void Canvas::push_layer(double alpha, BlendMode blend) {
    if (direct() && !top().dead && transparent_source_keeps_backdrop(blend)) {
        // Where the layer stays empty it changes nothing: record its content first and make
        // the group only as large as what was drawn.
        State d;
        d.kind = Kind::deferred_layer;
        d.clip = Rect{-1e300, -1e300, 1e300, 1e300};
        d.layer_alpha = alpha;
        d.layer_blend = blend;
        d.deferred = std::make_shared<PictureRecorder>();
        recorder_ = d.deferred.get();
        stack_.push_back(std::move(d));
        return;
    }
    State s = top();
    s.punches.clear();
    s.kind = Kind::plain;
    s.layer_pixels = 0;
    s.layer_alpha = alpha;
    s.layer_blend = blend;
    std::uint64_t pixels = 0;
    if (!s.clip.is_empty()) {
        pixels = static_cast<std::uint64_t>(std::ceil(s.clip.right - s.clip.left) + 1) *
                 static_cast<std::uint64_t>(std::ceil(s.clip.bottom - s.clip.top) + 1);
    }
    if (!s.dead && direct()) {
        if (open_layer_pixels_ + pixels <= layer_budget_) {
            s.kind = Kind::layer;
            s.layer_pixels = pixels;
            open_layer_pixels_ += pixels;
        } else {
            s.kind = Kind::skipped_layer;
        }
    }
    Kind kind = s.kind;
    stack_.push_back(std::move(s));
    if (!direct()) return;
    cairo_save(cr_);
    if (kind == Kind::layer) cairo_push_group(cr_);
}

void Canvas::composite_deferred(const State& state, const Picture& picture) {
    const State& outer = top();
    Rect b = picture.bounds();
    if (b.is_empty()) return;
    b = rect_path(b.left, b.top, b.right, b.bottom).mapped_bounds(outer.ctm);
    Rect area{std::floor(std::max(b.left, outer.clip.left)), std::floor(std::max(b.top, outer.clip.top)),
              std::ceil(std::min(b.right, outer.clip.right)),
              std::ceil(std::min(b.bottom, outer.clip.bottom))};
    if (!(area.left < area.right && area.top < area.bottom)) return;
    auto pixels = static_cast<std::uint64_t>(area.right - area.left) *
                  static_cast<std::uint64_t>(area.bottom - area.top);
    if (open_layer_pixels_ + pixels > layer_budget_) {
        replay(picture);  // past the budget: the content draws without its layer
        return;
    }
    open_layer_pixels_ += pixels;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    cairo_rectangle(cr_, area.left, area.top, area.right - area.left, area.bottom - area.top);
    cairo_clip(cr_);
    sync_matrix();
    cairo_push_group(cr_);
    replay(picture);
    State group = state;
    composite_layer(group);
    open_layer_pixels_ -= pixels;
}

void Canvas::composite_layer(const State& state) {
    cairo_pattern_t* group = cairo_pop_group(cr_);
    cairo_surface_t* target = cairo_get_group_target(cr_);
    bool image_target = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE;
    cairo_surface_t* source = nullptr;
    if (state.layer_blend == BlendMode::modulate && image_target &&
        cairo_pattern_get_surface(group, &source) == CAIRO_STATUS_SUCCESS &&
        cairo_surface_get_type(source) == CAIRO_SURFACE_TYPE_IMAGE) {
        // No Cairo operator multiplies every channel and alpha: do it by hand on the pixels the
        // layer covers.
        cairo_surface_flush(source);
        cairo_surface_flush(target);
        double sdx = 0, sdy = 0, tdx = 0, tdy = 0;
        cairo_surface_get_device_offset(source, &sdx, &sdy);
        cairo_surface_get_device_offset(target, &tdx, &tdy);
        int sw = cairo_image_surface_get_width(source), sh = cairo_image_surface_get_height(source);
        int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
        int sstride = cairo_image_surface_get_stride(source);
        int tstride = cairo_image_surface_get_stride(target);
        unsigned char* sdata = cairo_image_surface_get_data(source);
        unsigned char* tdata = cairo_image_surface_get_data(target);
        auto alpha = static_cast<std::uint32_t>(std::lround(state.layer_alpha * 255));
        for (int y = 0; y < sh && sdata && tdata; ++y) {
            int ty = static_cast<int>(std::lround(y - sdy + tdy));
            if (ty < 0 || ty >= th) continue;
            auto* srow = reinterpret_cast<std::uint32_t*>(sdata + y * sstride);
            auto* trow = reinterpret_cast<std::uint32_t*>(tdata + ty * tstride);
            for (int x = 0; x < sw; ++x) {
                int tx = static_cast<int>(std::lround(x - sdx + tdx));
                if (tx < 0 || tx >= tw) continue;
                std::uint32_t s = srow[x], d = trow[tx], out = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                    std::uint32_t m = (sc * dc + 127) / 255;
                    // Layer alpha interpolates between the destination and the product.
                    std::uint32_t v = (m * alpha + dc * (255 - alpha) + 127) / 255;
                    out |= v << shift;
                }
                trow[tx] = out;
            }
        }
        cairo_surface_mark_dirty(target);
        cairo_pattern_destroy(group);
        cairo_restore(cr_);
        return;
    }
    cairo_set_operator(cr_, to_operator(state.layer_blend, image_target));
    cairo_set_source(cr_, group);
    cairo_paint_with_alpha(cr_, state.layer_alpha);
    cairo_pattern_destroy(group);
    cairo_restore(cr_);
}

bool Canvas::device_path(const Path& path, const Rect& keep, bool for_stroke, Path& out) const {
    return to_device_path(path, top().ctm, keep, for_stroke, out);
}

void Canvas::emit_path(const Path& device) const {
    cairo_matrix_t saved;
    cairo_get_matrix(cr_, &saved);
    cairo_identity_matrix(cr_);
    cairo_new_path(cr_);
    const auto& c = device.coords();
    std::size_t k = 0;
    for (Path::Verb v : device.verbs()) {
        switch (v) {
            case Path::Verb::move: cairo_move_to(cr_, c[k], c[k + 1]); k += 2; break;
            case Path::Verb::line: cairo_line_to(cr_, c[k], c[k + 1]); k += 2; break;
            case Path::Verb::cubic:
                cairo_curve_to(cr_, c[k], c[k + 1], c[k + 2], c[k + 3], c[k + 4], c[k + 5]);
                k += 6;
                break;
            case Path::Verb::close: cairo_close_path(cr_); break;
        }
    }
    cairo_set_matrix(cr_, &saved);
}

void Canvas::draw_path(const Path& path, const Paint& paint) {
    const State& s = top();
    bool stroke = paint.style == PaintStyle::stroke;
    if (stroke && !(std::isfinite(paint.stroke_width) && paint.stroke_width >= 0)) return;
    if (stroke && !std::isfinite(paint.miter_limit)) return;
    if (path.empty() || !path.is_finite()) return;
    if (recorder_) {
        PictureOp op = make_op(PictureOp::Kind::draw_path);
        op.path = std::make_shared<Path>(path);
        op.paint = std::make_shared<Paint>(paint);
        if (!s.dead) {
            op.rect = path.mapped_bounds(s.ctm);
            op.rect.outset(stroke_reach(paint, s.ctm));
        }
        record(std::move(op));
        return;
    }
    if (s.dead) return;
    double reach = stroke_reach(paint, s.ctm);
    Rect bounds = path.mapped_bounds(s.ctm);
    bounds.outset(reach);
    if (!bounds.intersects(s.clip)) return;
    Rect keep = s.clip;
    keep.outset(reach);
    Path dev;
    device_path(path, keep, stroke, dev);
    if (dev.empty()) return;
    bool image_target = cairo_surface_get_type(cairo_get_group_target(cr_)) ==
                        CAIRO_SURFACE_TYPE_IMAGE;
    const auto* source = dynamic_cast<const SourceShader*>(paint.shader.get());
    cairo_pattern_t* pattern = nullptr;
    if (source) {
        Rect area{std::max(bounds.left, s.clip.left), std::max(bounds.top, s.clip.top),
                  std::min(bounds.right, s.clip.right), std::min(bounds.bottom, s.clip.bottom)};
        pattern = source->make_pattern(s.ctm, area);
        if (!pattern) return;  // a shader that paints nothing
    }
    // A shader painted at a paint alpha below one goes through a group faded as a whole.
    double shader_alpha = pattern ? (paint.argb >> 24) / 255.0 : 1.0;
    if (shader_alpha < 1) cairo_push_group(cr_);
    emit_path(dev);
    if (pattern) {
        cairo_set_source(cr_, pattern);
        cairo_pattern_destroy(pattern);
    } else {
        set_colour(cr_, paint.argb);
    }
    cairo_set_operator(cr_, to_operator(shader_alpha < 1 ? BlendMode::src_over : paint.blend,
                                        image_target));
    cairo_set_antialias(cr_, paint.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
    if (!stroke) {
        cairo_set_fill_rule(cr_, path.fill_rule() == FillRule::even_odd ? CAIRO_FILL_RULE_EVEN_ODD
                                                                        : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr_);
    } else {
        static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND,
                                                CAIRO_LINE_CAP_SQUARE};
        static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                  CAIRO_LINE_JOIN_BEVEL};
        cairo_set_line_cap(cr_, caps[static_cast<int>(paint.cap)]);
        cairo_set_line_join(cr_, joins[static_cast<int>(paint.join)]);
        cairo_set_miter_limit(cr_, std::max(1.0, paint.miter_limit));
        if (paint.stroke_width == 0) {
            // A hairline: one device pixel whatever the matrix.
            cairo_identity_matrix(cr_);
            cairo_set_line_width(cr_, 1);
        } else {
            cairo_set_line_width(cr_, paint.stroke_width);
        }
        if (usable_dash(paint, path)) {
            cairo_set_dash(cr_, paint.dash.data(), static_cast<int>(paint.dash.size()),
                           paint.dash_offset);
        }
        cairo_stroke(cr_);
        cairo_set_dash(cr_, nullptr, 0, 0);
        sync_matrix();
    }
    if (shader_alpha < 1) {
        cairo_pop_group_to_source(cr_);
        cairo_set_operator(cr_, to_operator(paint.blend, image_target));
        cairo_paint_with_alpha(cr_, shader_alpha);
    }
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
}

void Canvas::draw_image(const std::shared_ptr<const Image>& image, const Rect& src, const Rect& dst,
                        Sampling sampling, double alpha) {
    if (!image || image->width == 0 || image->height == 0 || !std::isfinite(alpha) || alpha <= 0) {
        return;
    }
    Path box = rect_path(dst.left, dst.top, dst.right, dst.bottom);
    double sw = src.right - src.left, sh = src.bottom - src.top;
    if (!(dst.right > dst.left) || !(dst.bottom > dst.top) || !(sw > 0) || !(sh > 0) ||
        !box.is_finite() || !std::isfinite(sw) || !std::isfinite(sh)) {
        return;
    }
    const State& s = top();
    if (recorder_) {
        PictureOp op = make_op(PictureOp::Kind::draw_image);
        op.image = image;
        op.src = src;
        op.dst = dst;
        op.sampling = sampling;
        op.alpha = alpha;
        if (!s.dead) op.rect = box.mapped_bounds(s.ctm);
        record(std::move(op));
        return;
    }
    if (s.dead) return;
    Rect bounds = box.mapped_bounds(s.ctm);
    if (!bounds.intersects(s.clip)) return;
    // Image pixels → user space.
    Matrix to_user = Matrix::translate(dst.left, dst.top)
                         .concat(Matrix::scale((dst.right - dst.left) / sw, (dst.bottom - dst.top) / sh))
                         .concat(Matrix::translate(-src.left, -src.top));
    std::shared_ptr<const Image> drawn = image;
    cairo_filter_t filter = CAIRO_FILTER_NEAREST;
    if (sampling != Sampling::nearest) filter = CAIRO_FILTER_BILINEAR;
    // Strict source rectangle: a part of the image is drawn from a view of that part, padded at
    // its own edges, so filtering never reaches the pixels around it.
    double sub_left = std::max(0.0, std::floor(src.left)), sub_top = std::max(0.0, std::floor(src.top));
    double sub_right = std::min<double>(image->width, std::ceil(src.right));
    double sub_bottom = std::min<double>(image->height, std::ceil(src.bottom));
    bool part = sub_left > 0 || sub_top > 0 || sub_right < image->width || sub_bottom < image->height;
    if (part && !(sub_right > sub_left && sub_bottom > sub_top)) return;
    if (sampling == Sampling::cubic && !part) {
        // Resample the whole image to its size on the device, then draw that copy.
        Matrix dm = s.ctm.concat(to_user);
        double ex = std::hypot(dm.a, dm.b), ey = std::hypot(dm.c, dm.d);
        double tw = std::ceil(image->width * ex - 1e-6), th = std::ceil(image->height * ey - 1e-6);
        if (tw >= 1 && th >= 1 && tw <= kMaxImageSide && th <= kMaxImageSide &&
            (tw != image->width || th != image->height)) {
            if (auto copy = cached_resample_cubic(*image, static_cast<std::uint32_t>(tw),
                                                  static_cast<std::uint32_t>(th))) {
                to_user = to_user.concat(Matrix::scale(image->width / tw, image->height / th));
                drawn = copy;
            }
        } else if (tw == image->width && th == image->height) {
            filter = CAIRO_FILTER_NEAREST;  // one image pixel per device pixel
        }
    }
    cairo_surface_t* surface = image_surface(*drawn);
    if (!surface) return;
    if (part) {
        cairo_surface_t* view = cairo_surface_create_for_rectangle(
            surface, sub_left, sub_top, sub_right - sub_left, sub_bottom - sub_top);
        cairo_surface_destroy(surface);
        surface = view;
        to_user = to_user.concat(Matrix::translate(sub_left, sub_top));
    }
    Matrix inv;
    if (!to_user.invert(inv)) {
        cairo_surface_destroy(surface);
        return;
    }
    Rect keep = s.clip;
    keep.outset(2);
    Path dev;
    device_path(box, keep, false, dev);
    cairo_save(cr_);
    emit_path(dev);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_clip(cr_);
    cairo_pattern_t* pattern = surface_pattern(surface, inv, CAIRO_EXTEND_PAD, filter);
    cairo_set_source(cr_, pattern);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_paint_with_alpha(cr_, std::min(alpha, 1.0));
    cairo_restore(cr_);
    cairo_pattern_destroy(pattern);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
}

void Canvas::draw_picture(const Picture& picture) {
    if (recorder_) {
        // Pictures are immutable and shared: a nested recording keeps a copy of the list.
        PictureOp op = make_op(PictureOp::Kind::draw_picture);
        op.picture = std::make_shared<Picture>(picture);
        Rect b = picture.bounds();
        if (!top().dead && !b.is_empty()) {
            op.rect = rect_path(b.left, b.top, b.right, b.bottom).mapped_bounds(top().ctm);
        }
        record(std::move(op));
        return;
    }
    if (top().dead) return;
    replay(picture);
}

void Canvas::replay(const Picture& picture) {
    int count = save_count();
    save();
    Matrix base = top().ctm;
    auto visible = [&](const Rect& r) {
        if (r.is_empty()) return true;  // unknown bounds: draw
        return rect_path(r.left, r.top, r.right, r.bottom).mapped_bounds(base).intersects(
            top().clip);
    };
    for (const PictureOp& op : picture.ops()) {
        switch (op.kind) {
            case PictureOp::Kind::save: save(); break;
            case PictureOp::Kind::restore:
                if (save_count() > count + 1) restore();
                break;
            case PictureOp::Kind::concat: concat(op.matrix); break;
            case PictureOp::Kind::clip_rect:
                clip_rect(op.rect.left, op.rect.top, op.rect.right, op.rect.bottom);
                break;
            case PictureOp::Kind::clip_path: clip_path(*op.path, op.antialias); break;
            case PictureOp::Kind::clip_out_path: clip_out_path(*op.path, op.antialias); break;
            case PictureOp::Kind::save_layer: save_layer(op.paint.get()); break;
            case PictureOp::Kind::draw_path:
                if (visible(op.rect)) draw_path(*op.path, *op.paint);
                break;
            case PictureOp::Kind::draw_picture:
                if (visible(op.rect)) draw_picture(*op.picture);
                break;
            case PictureOp::Kind::draw_image:
                if (visible(op.rect)) draw_image(op.image, op.src, op.dst, op.sampling, op.alpha);
                break;
            case PictureOp::Kind::draw_text_blob:
                if (visible(op.rect)) draw_text_blob(op.text_blob, op.x, op.y, *op.paint);
                break;
            case PictureOp::Kind::save_filter_layer: save_filter_layer(op.filter, op.rect); break;
            case PictureOp::Kind::save_mask_layer: save_luminance_mask_layer(); break;
        }
    }
    restore_to_count(count);
}

void Canvas::fill_rect(double left, double top_, double right, double bottom, std::uint32_t argb) {
    if (!(right > left) || !(bottom > top_)) return;
    Path p = rect_path(left, top_, right, bottom);
    Paint paint;
    paint.argb = argb;
    paint.antialias = false;
    draw_path(p, paint);
}

void Canvas::stroke_line(double x0, double y0, double x1, double y1, std::uint32_t argb,
                         double width, Antialias antialias) {
    Path p;
    p.move_to(x0, y0);
    p.line_to(x1, y1);
    draw_path(p, stroke_paint(argb, width, antialias == Antialias::on));
}

void Canvas::stroke_rect(double left, double top_, double right, double bottom, std::uint32_t argb,
                         double width, Antialias antialias) {
    Path p = rect_path(left, top_, right, bottom);
    draw_path(p, stroke_paint(argb, width, antialias == Antialias::on));
}

void Canvas::draw_text(const std::string& utf8, double x, double y, const TextFace& face,
                       double size, std::uint32_t argb) {
    if (top().dead || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(size)) return;
    if (!direct()) {
        Paint paint;
        paint.argb = argb;
        draw_text_blob(shaped_text_blob(utf8, x, y, face, size), 0, 0, paint);
        return;
    }
    cairo_save(cr_);
    set_colour(cr_, argb);
    draw_shaped_text(cr_, utf8, x, y, face, size);
    cairo_restore(cr_);
}

}  // namespace gfx
