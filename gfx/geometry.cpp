#include <algorithm>
#include <cmath>

#include "gfx/matrix.h"
#include "gfx/paint.h"
#include "gfx/path.h"

namespace gfx {

bool Matrix::invert(Matrix& out) const {
    double k = det();
    if (!std::isfinite(k) || std::fabs(k) < 1e-300) return false;
    Matrix inv{d / k, -b / k, -c / k, a / k, (c * f - d * e) / k, (b * e - a * f) / k};
    if (!inv.is_drawable()) return false;
    out = inv;
    return true;
}

bool Matrix::is_drawable() const {
    double dt = det();
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) &&
           std::isfinite(e) && std::isfinite(f) && std::isfinite(dt) && dt != 0;
}

void Rect::add(double x, double y) {
    if (is_empty()) {
        left = right = x;
        top = bottom = y;
        return;
    }
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

void Rect::unite(const Rect& o) {
    if (o.is_empty()) return;
    add(o.left, o.top);
    add(o.right, o.bottom);
}

void Rect::outset(double by) {
    if (is_empty()) return;
    left -= by;
    top -= by;
    right += by;
    bottom += by;
}

void Paint::set_alpha(double alpha) {
    if (!(alpha >= 0)) alpha = 0;
    if (alpha > 1) alpha = 1;
    auto byte = static_cast<std::uint32_t>(std::lround(alpha * 255));
    argb = (argb & 0x00FFFFFFu) | (byte << 24);
}

void Path::move_to(double x, double y) {
    verbs_.push_back(Verb::move);
    coords_.insert(coords_.end(), {x, y});
    last_x_ = x;
    last_y_ = y;
}

void Path::line_to(double x, double y) {
    if (verbs_.empty()) move_to(last_x_, last_y_);
    verbs_.push_back(Verb::line);
    coords_.insert(coords_.end(), {x, y});
    last_x_ = x;
    last_y_ = y;
}

void Path::quad_to(double x1, double y1, double x2, double y2) {
    double x0 = last_x_, y0 = last_y_;
    cubic_to(x0 + 2.0 / 3.0 * (x1 - x0), y0 + 2.0 / 3.0 * (y1 - y0), x2 + 2.0 / 3.0 * (x1 - x2),
             y2 + 2.0 / 3.0 * (y1 - y2), x2, y2);
}

void Path::cubic_to(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (verbs_.empty()) move_to(last_x_, last_y_);
    verbs_.push_back(Verb::cubic);
    coords_.insert(coords_.end(), {x1, y1, x2, y2, x3, y3});
    last_x_ = x3;
    last_y_ = y3;
}

void Path::close() {
    if (verbs_.empty() || verbs_.back() == Verb::close) return;
    verbs_.push_back(Verb::close);
}

void Path::append(const Path& other) {
    verbs_.insert(verbs_.end(), other.verbs_.begin(), other.verbs_.end());
    coords_.insert(coords_.end(), other.coords_.begin(), other.coords_.end());
    if (!other.coords_.empty()) {
        last_x_ = other.last_x_;
        last_y_ = other.last_y_;
    }
}

Rect Path::bounds() const { return mapped_bounds(Matrix{}); }

Rect Path::mapped_bounds(const Matrix& m) const {
    Rect r;
    for (std::size_t i = 0; i + 1 < coords_.size(); i += 2) {
        double x = coords_[i], y = coords_[i + 1];
        m.map(x, y);
        r.add(x, y);
    }
    return r;
}

bool Path::is_finite() const {
    return std::all_of(coords_.begin(), coords_.end(), [](double v) { return std::isfinite(v); });
}

double Path::approximate_length() const {
    double total = 0, sx = 0, sy = 0, cx = 0, cy = 0;
    std::size_t k = 0;
    auto dist = [](double x0, double y0, double x1, double y1) {
        return std::hypot(x1 - x0, y1 - y0);
    };
    for (Verb v : verbs_) {
        switch (v) {
            case Verb::move:
                cx = sx = coords_[k];
                cy = sy = coords_[k + 1];
                k += 2;
                break;
            case Verb::line:
                total += dist(cx, cy, coords_[k], coords_[k + 1]);
                cx = coords_[k];
                cy = coords_[k + 1];
                k += 2;
                break;
            case Verb::cubic: {
                const double* p = &coords_[k];
                double chord = dist(cx, cy, p[4], p[5]);
                double hull = dist(cx, cy, p[0], p[1]) + dist(p[0], p[1], p[2], p[3]) +
                              dist(p[2], p[3], p[4], p[5]);
                total += (chord + hull) / 2;
                cx = p[4];
                cy = p[5];
                k += 6;
                break;
            }
            case Verb::close:
                total += dist(cx, cy, sx, sy);
                cx = sx;
                cy = sy;
                break;
        }
    }
    return total;
}

}  // namespace gfx
