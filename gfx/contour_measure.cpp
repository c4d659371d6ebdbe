// Arc length by Gauss-Legendre quadrature over short parameter pieces; positions by Newton steps
// on the arc-length function inside a piece.
#include "gfx/contour_measure.h"

#include <algorithm>
#include <cmath>

namespace gfx {
namespace {

// 8-point Gauss-Legendre on [-1, 1].
constexpr double kNodes[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                              -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                              0.7966664774136267,  0.9602898564975363};
constexpr double kWeights[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                0.2223810344533745, 0.1012285362903763};

double control_polygon(const CubicSegment& c) {
    return std::hypot(c.x1 - c.x0, c.y1 - c.y0) + std::hypot(c.x2 - c.x1, c.y2 - c.y1) +
           std::hypot(c.x3 - c.x2, c.y3 - c.y2);
}

}  // namespace

ContourMeasure::ContourMeasure(std::vector<CubicSegment> segments, bool closed) : closed_(closed) {
    for (const CubicSegment& c : segments) {
        if (c.x0 == c.x3 && c.y0 == c.y3 && c.x1 == c.x0 && c.y1 == c.y0 && c.x2 == c.x0 &&
            c.y2 == c.y0)
            continue;
        if (!std::isfinite(control_polygon(c))) continue;
        segments_.push_back(c);
    }
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        // Pieces short enough that quadrature and Newton stay exact to rounding.
        const double poly = control_polygon(segments_[s]);
        const int n = std::clamp(int(std::ceil(poly / 4.0)), 8, 256);
        for (int i = 0; i < n; ++i) {
            Piece p;
            p.segment = s;
            p.t0 = double(i) / n;
            p.t1 = double(i + 1) / n;
            p.start = total_;
            p.length = length_between(s, p.t0, p.t1);
            if (!(p.length > 0)) continue;
            total_ += p.length;
            pieces_.push_back(p);
        }
    }
    if (!std::isfinite(total_) || pieces_.empty()) {
        pieces_.clear();
        segments_.clear();
        total_ = 0;
    }
}

void ContourMeasure::point_at(std::size_t s, double t, double& x, double& y) const {
    const CubicSegment& c = segments_[s];
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, d = 3 * u * t * t, e = t * t * t;
    x = a * c.x0 + b * c.x1 + d * c.x2 + e * c.x3;
    y = a * c.y0 + b * c.y1 + d * c.y2 + e * c.y3;
}

void ContourMeasure::derivative_at(std::size_t s, double t, double& dx, double& dy) const {
    const CubicSegment& c = segments_[s];
    const double u = 1 - t;
    dx = 3 * (u * u * (c.x1 - c.x0) + 2 * u * t * (c.x2 - c.x1) + t * t * (c.x3 - c.x2));
    dy = 3 * (u * u * (c.y1 - c.y0) + 2 * u * t * (c.y2 - c.y1) + t * t * (c.y3 - c.y2));
}

double ContourMeasure::length_between(std::size_t s, double t0, double t1) const {
    const double half = (t1 - t0) / 2, mid = (t0 + t1) / 2;
    double sum = 0;
    for (int i = 0; i < 8; ++i) {
        double dx = 0, dy = 0;
        derivative_at(s, mid + half * kNodes[i], dx, dy);
        sum += kWeights[i] * std::hypot(dx, dy);
    }
    return sum * half;
}

bool ContourMeasure::position_tangent(double distance, double& x, double& y, double& tx,
                                      double& ty) const {
    if (pieces_.empty()) return false;
    if (!(distance > 0)) distance = 0;  // NaN too
    if (distance > total_) distance = total_;
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), distance,
                               [](double d, const Piece& p) { return d < p.start; });
    const Piece& p = it == pieces_.begin() ? pieces_.front() : *(it - 1);
    const double want = std::clamp(distance - p.start, 0.0, p.length);
    // Newton on s(t) = want, kept inside the piece; bisection whenever a step leaves it.
    double lo = p.t0, hi = p.t1;
    double t = p.t0 + (p.t1 - p.t0) * (want / p.length);
    for (int i = 0; i < 40; ++i) {
        const double f = length_between(p.segment, p.t0, t) - want;
        if (std::fabs(f) < 1e-12 * std::max(1.0, total_)) break;
        if (f > 0)
            hi = t;
        else
            lo = t;
        double dx = 0, dy = 0;
        derivative_at(p.segment, t, dx, dy);
        const double speed = std::hypot(dx, dy);
        double next = speed > 0 ? t - f / speed : (lo + hi) / 2;
        if (!(next > lo && next < hi)) next = (lo + hi) / 2;
        t = next;
    }
    point_at(p.segment, t, x, y);
    double dx = 0, dy = 0;
    derivative_at(p.segment, t, dx, dy);
    double len = std::hypot(dx, dy);
    if (!(len > 1e-12)) {
        // A cusp or a degenerate end: the chord across a small parameter step.
        double ax = 0, ay = 0, bx = 0, by = 0;
        point_at(p.segment, std::max(0.0, t - 1e-4), ax, ay);
        point_at(p.segment, std::min(1.0, t + 1e-4), bx, by);
        dx = bx - ax;
        dy = by - ay;
        len = std::hypot(dx, dy);
    }
    if (len > 0) {
        tx = dx / len;
        ty = dy / len;
    } else {
        tx = 1;
        ty = 0;
    }
    return true;
}

std::vector<double> ContourMeasure::flatten(double tolerance) const {
    std::vector<double> out;
    if (segments_.empty()) return out;
    if (!(tolerance > 0)) tolerance = 0.25;
    out.push_back(segments_.front().x0);
    out.push_back(segments_.front().y0);
    for (std::size_t s = 0; s < segments_.size(); ++s) {
        const CubicSegment& c = segments_[s];
        // Second differences bound the chord error of uniform steps.
        const double ddx =
            std::max(std::fabs(c.x0 - 2 * c.x1 + c.x2), std::fabs(c.x1 - 2 * c.x2 + c.x3));
        const double ddy =
            std::max(std::fabs(c.y0 - 2 * c.y1 + c.y2), std::fabs(c.y1 - 2 * c.y2 + c.y3));
        const double dd = std::hypot(ddx, ddy);
        const int n = std::clamp(int(std::ceil(std::sqrt(0.75 * dd / tolerance))), 1, 4096);
        for (int i = 1; i <= n; ++i) {
            double x = 0, y = 0;
            point_at(s, double(i) / n, x, y);
            out.push_back(x);
            out.push_back(y);
        }
    }
    return out;
}

}  // namespace gfx
