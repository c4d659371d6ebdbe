#include "gfx/shader.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/image_make.h"
#include "gfx/picture.h"
#include "gfx/surface.h"
#include "gfx/surface_canvas.h"

namespace gfx {
namespace {

bool invert(const Matrix& m, Matrix& out) { return m.invert(out); }

bool usable(const GradientStops& s) {
    return s.offsets.size() >= 2 && s.offsets.size() == s.colours.size();
}

cairo_extend_t extend_of(TileMode t) {
    switch (t) {
        case TileMode::clamp: return CAIRO_EXTEND_PAD;
        case TileMode::repeat: return CAIRO_EXTEND_REPEAT;
        case TileMode::mirror: return CAIRO_EXTEND_REFLECT;
        case TileMode::decal: return CAIRO_EXTEND_NONE;
    }
    return CAIRO_EXTEND_PAD;
}

// Locks a pattern whose space is shader space to the user space of the draw.
bool set_local(cairo_pattern_t* p, const Matrix& local) {
    Matrix inv;
    if (!invert(local, inv)) return false;
    cairo_matrix_t cm{inv.a, inv.b, inv.c, inv.d, inv.e, inv.f};
    cairo_pattern_set_matrix(p, &cm);
    return cairo_pattern_status(p) == CAIRO_STATUS_SUCCESS;
}

void add_stops(cairo_pattern_t* p, const GradientStops& s) {
    for (std::size_t i = 0; i < s.offsets.size(); ++i) {
        std::uint32_t c = s.colours[i];
        cairo_pattern_add_color_stop_rgba(p, std::clamp(s.offsets[i], 0.0, 1.0),
                                          ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                          (c & 0xFF) / 255.0, (c >> 24) / 255.0);
    }
}

cairo_pattern_t* finish(cairo_pattern_t* p, const Matrix& local, TileMode tile) {
    cairo_pattern_set_extend(p, extend_of(tile));
    if (!set_local(p, local)) {
        cairo_pattern_destroy(p);
        return nullptr;
    }
    return p;
}

class LinearShader final : public SourceShader {
public:
    LinearShader(double x0, double y0, double x1, double y1, GradientStops s, TileMode t,
                 const Matrix& m)
        : SourceShader(m), x0_(x0), y0_(y0), x1_(x1), y1_(y1), stops_(std::move(s)), tile_(t) {}
    cairo_pattern_t* make_pattern(const Matrix&, const Rect&) const override {
        cairo_pattern_t* p = cairo_pattern_create_linear(x0_, y0_, x1_, y1_);
        add_stops(p, stops_);
        return finish(p, local(), tile_);
    }

private:
    double x0_, y0_, x1_, y1_;
    GradientStops stops_;
    TileMode tile_;
};

class ConicalShader final : public SourceShader {
public:
    ConicalShader(std::array<double, 6> c, GradientStops s, TileMode t, const Matrix& m)
        : SourceShader(m), c_(c), stops_(std::move(s)), tile_(t) {}
    cairo_pattern_t* make_pattern(const Matrix&, const Rect&) const override {
        cairo_pattern_t* p = cairo_pattern_create_radial(c_[0], c_[1], c_[2], c_[3], c_[4], c_[5]);
        add_stops(p, stops_);
        return finish(p, local(), tile_);
    }

private:
    std::array<double, 6> c_;
    GradientStops stops_;
    TileMode tile_;
};

std::uint32_t premultiply(std::uint32_t argb) {
    std::uint32_t a = argb >> 24;
    auto ch = [&](int shift) { return ((((argb >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (a << 24) | ch(16) | ch(8) | ch(0);
}

double tile_t(double t, TileMode mode) {
    switch (mode) {
        case TileMode::repeat: return t - std::floor(t);
        case TileMode::mirror: {
            double m = t - 2 * std::floor(t / 2);
            return m > 1 ? 2 - m : m;
        }
        default: return std::clamp(t, 0.0, 1.0);
    }
}

class SweepShader final : public SourceShader {
public:
    static constexpr int kTable = 1024;

    SweepShader(double cx, double cy, double start, double end, GradientStops s, TileMode t,
                const Matrix& m)
        : SourceShader(m), cx_(cx), cy_(cy), start_(start), end_(end), tile_(t) {
        // The colour table by t: stops interpolated unpremultiplied, then premultiplied.
        table_.resize(kTable);
        straight_.resize(kTable);
        for (int i = 0; i < kTable; ++i) {
            double t = static_cast<double>(i) / (kTable - 1);
            std::size_t k = 0;
            while (k + 1 < s.offsets.size() && s.offsets[k + 1] < t) ++k;
            std::uint32_t c;
            if (t <= s.offsets.front()) {
                c = s.colours.front();
            } else if (k + 1 >= s.offsets.size()) {
                c = s.colours.back();
            } else {
                double span = s.offsets[k + 1] - s.offsets[k];
                double f = span > 0 ? (t - s.offsets[k]) / span : 1;
                c = 0;
                for (int shift = 0; shift < 32; shift += 8) {
                    double a = (s.colours[k] >> shift) & 0xFF, b = (s.colours[k + 1] >> shift) & 0xFF;
                    c |= static_cast<std::uint32_t>(std::lround(a + (b - a) * f)) << shift;
                }
            }
            straight_[i] = c;
            table_[i] = premultiply(c);
        }
    }

    int index_at(double x, double y) const {
        double angle = std::atan2(y - cy_, x - cx_) * 180.0 / M_PI;
        if (angle < 0) angle += 360;
        double t = tile_t((angle - start_) / (end_ - start_), tile_);
        return std::clamp(static_cast<int>(std::lround(t * (kTable - 1))), 0, kTable - 1);
    }
    std::uint32_t straight_at(double x, double y) const { return straight_[index_at(x, y)]; }

    cairo_pattern_t* make_pattern(const Matrix& ctm, const Rect& area) const override {
        if (area.is_empty()) return nullptr;
        int x0 = static_cast<int>(std::floor(area.left)), y0 = static_cast<int>(std::floor(area.top));
        int w = static_cast<int>(std::ceil(area.right)) - x0;
        int h = static_cast<int>(std::ceil(area.bottom)) - y0;
        if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > (1LL << 26)) return nullptr;
        Matrix to_shader;
        if (!invert(ctm.concat(local()), to_shader)) return nullptr;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
            for (int x = 0; x < w; ++x) {
                double px = x0 + x + 0.5, py = y0 + y + 0.5;
                to_shader.map(px, py);
                row[x] = table_[index_at(px, py)];
            }
        }
        cairo_surface_mark_dirty(s);
        // User space → device → image pixels.
        cairo_pattern_t* p = surface_pattern(s, Matrix::translate(-x0, -y0).concat(ctm),
                                             CAIRO_EXTEND_PAD, CAIRO_FILTER_NEAREST);
        cairo_surface_destroy(s);
        return p;
    }

private:
    double cx_, cy_, start_, end_;
    TileMode tile_;
    std::vector<std::uint32_t> table_, straight_;
};

class ImageShader final : public SourceShader {
public:
    ImageShader(std::shared_ptr<const Image> image, TileMode t, Sampling s, const Matrix& m)
        : SourceShader(m), image_(std::move(image)), tile_(t), sampling_(s) {}
    cairo_pattern_t* make_pattern(const Matrix&, const Rect&) const override {
        cairo_surface_t* s = image_surface(*image_);
        if (!s) return nullptr;
        cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
        cairo_surface_destroy(s);
        cairo_pattern_set_filter(p, sampling_ == Sampling::nearest ? CAIRO_FILTER_NEAREST
                                                                   : CAIRO_FILTER_BILINEAR);
        return finish(p, local(), tile_);
    }

private:
    std::shared_ptr<const Image> image_;
    TileMode tile_;
    Sampling sampling_;
};

class PictureShader final : public SourceShader {
public:
    static constexpr double kMaxSide = 4096;

    PictureShader(std::shared_ptr<const Picture> picture, const Rect& tile, const Matrix& m)
        : SourceShader(m), picture_(std::move(picture)), tile_(tile) {}
    cairo_pattern_t* make_pattern(const Matrix& ctm, const Rect&) const override {
        double tw = tile_.right - tile_.left, th = tile_.bottom - tile_.top;
        if (!(tw > 0) || !(th > 0) || !picture_) return nullptr;
        Matrix inv;
        if (!invert(local(), inv)) return nullptr;
        Matrix dm = ctm.concat(local());
        double sx = std::hypot(dm.a, dm.b), sy = std::hypot(dm.c, dm.d);
        int iw = static_cast<int>(std::clamp(std::ceil(tw * sx), 1.0, kMaxSide));
        int ih = static_cast<int>(std::clamp(std::ceil(th * sy), 1.0, kMaxSide));
        // Tile space → image pixels.
        Matrix to_image = Matrix::scale(iw / tw, ih / th).concat(Matrix::translate(-tile_.left, -tile_.top));
        auto surface = Surface::create(iw, ih);
        if (!surface) return nullptr;
        surface->clear(0);
        {
            Canvas c(*surface);
            c.concat(to_image);
            c.draw_picture(*picture_);
        }
        cairo_surface_flush(surface->cairo_surface());
        // The pattern keeps its own reference to the Cairo surface.
        return surface_pattern(surface->cairo_surface(), to_image.concat(inv), CAIRO_EXTEND_REPEAT,
                               CAIRO_FILTER_BILINEAR);
    }

private:
    std::shared_ptr<const Picture> picture_;
    Rect tile_;
};

}  // namespace

std::shared_ptr<const Shader> make_linear_gradient(double x0, double y0, double x1, double y1,
                                                   GradientStops stops, TileMode tile,
                                                   const Matrix& local) {
    Matrix inv;
    if (!usable(stops) || !invert(local, inv)) return nullptr;
    return std::make_shared<LinearShader>(x0, y0, x1, y1, std::move(stops), tile, local);
}

std::shared_ptr<const Shader> make_two_point_conical(double x0, double y0, double r0, double x1,
                                                     double y1, double r1, GradientStops stops,
                                                     TileMode tile, const Matrix& local) {
    Matrix inv;
    if (!usable(stops) || !invert(local, inv) || r0 < 0 || r1 < 0 || (r0 == 0 && r1 == 0)) {
        return nullptr;
    }
    return std::make_shared<ConicalShader>(std::array<double, 6>{x0, y0, r0, x1, y1, r1},
                                           std::move(stops), tile, local);
}

std::shared_ptr<const Shader> make_sweep_gradient(double cx, double cy, double start, double end,
                                                  GradientStops stops, TileMode tile,
                                                  const Matrix& local) {
    Matrix inv;
    if (!usable(stops) || !invert(local, inv) || !(end > start)) return nullptr;
    return std::make_shared<SweepShader>(cx, cy, start, end, std::move(stops), tile, local);
}

std::shared_ptr<const Shader> make_image_shader(std::shared_ptr<const Image> image, TileMode tile,
                                                Sampling sampling, const Matrix& local) {
    Matrix inv;
    if (!image || image->width == 0 || image->height == 0 || !invert(local, inv)) return nullptr;
    return std::make_shared<ImageShader>(std::move(image), tile, sampling, local);
}

std::shared_ptr<const Shader> make_picture_shader(std::shared_ptr<const Picture> picture,
                                                  const Rect& tile, const Matrix& local) {
    Matrix inv;
    if (!picture || !(tile.right > tile.left) || !(tile.bottom > tile.top) || !invert(local, inv)) {
        return nullptr;
    }
    return std::make_shared<PictureShader>(std::move(picture), tile, local);
}

std::uint32_t sweep_colour_at(const Shader& sweep, double x, double y) {
    const auto* s = dynamic_cast<const SweepShader*>(&sweep);
    return s ? s->straight_at(x, y) : 0;
}

std::shared_ptr<const Image> render_shader_image(const Shader& shader, int width, int height,
                                                 const Matrix& m) {
    auto surface = Surface::create(width, height);
    if (!surface) return nullptr;
    surface->clear(0);
    Matrix inv;
    if (!invert(m, inv)) return nullptr;
    {
        Canvas c(*surface);
        c.concat(m);
        Path all;
        double l = 0, t = 0, r = width, b = height;
        double xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
        for (int i = 0; i < 4; ++i) {
            inv.map(xs[i], ys[i]);
            if (i == 0) all.move_to(xs[i], ys[i]); else all.line_to(xs[i], ys[i]);
        }
        all.close();
        Paint paint;
        paint.antialias = false;
        paint.shader = std::shared_ptr<const Shader>(std::shared_ptr<const Shader>{}, &shader);
        c.draw_path(all, paint);
    }
    return image_from_surface(*surface);
}

}  // namespace gfx
