#include "svgscene/geometry/geometry_types.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace svgscene {

namespace {
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;
}  // namespace

void Rect::add_point(double x, double y) {
    if (is_empty()) {
        *this = Rect{x, y, x, y};
        return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
}

void Rect::unite(const Rect& other) {
    if (other.is_empty()) return;
    if (is_empty()) {
        *this = other;
        return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

Rect Rect::clipped_to(const Rect& clip) const {
    if (clip.is_empty() || is_empty()) return *this;
    Rect r{std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
           std::min(bottom, clip.bottom)};
    return r.is_empty() ? Rect{} : r;
}

bool operator==(const Rect& a, const Rect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

Rect combine_clip_rects(const Rect& a, const Rect& b) {
    if (a.is_empty()) return b;
    if (b.is_empty()) return a;
    Rect r;
    r.left = std::max(a.left, b.left);
    r.top = std::max(a.top, b.top);
    r.right = std::max(r.left, std::min(a.right, b.right));
    r.bottom = std::max(r.top, std::min(a.bottom, b.bottom));
    return r;
}

Mat3 Mat3::concat(const Mat3& A, const Mat3& B) {
    return Mat3{A.a * B.a + A.c * B.b,       A.b * B.a + A.d * B.b,
                A.a * B.c + A.c * B.d,       A.b * B.c + A.d * B.d,
                A.a * B.e + A.c * B.f + A.e, A.b * B.e + A.d * B.f + A.f};
}

Mat3 Mat3::rotate(double deg) {
    const double t = deg * kDegToRad;
    const double cs = std::cos(t), sn = std::sin(t);
    return Mat3{cs, sn, -sn, cs, 0, 0};
}

Mat3 Mat3::rotate_about(double deg, double cx, double cy) {
    const double t = deg * kDegToRad;
    const double cs = std::cos(t), sn = std::sin(t);
    return Mat3{cs, sn, -sn, cs, cx - cx * cs + cy * sn, cy - cx * sn - cy * cs};
}

Mat3 Mat3::skew_x(double deg) { return Mat3{1, 0, std::tan(deg * kDegToRad), 1, 0, 0}; }

Mat3 Mat3::skew_y(double deg) { return Mat3{1, std::tan(deg * kDegToRad), 0, 1, 0, 0}; }

bool Mat3::is_identity() const {
    return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0;
}

Rect Mat3::map_rect(const Rect& r) const {
    if (r.is_empty()) return Rect{};
    Rect out;
    out.add_point_pt(map({r.left, r.top}));
    out.add_point_pt(map({r.right, r.top}));
    out.add_point_pt(map({r.right, r.bottom}));
    out.add_point_pt(map({r.left, r.bottom}));
    return out;
}

bool Mat3::invert(Mat3& out) const {
    const double dt = det();
    if (!std::isfinite(dt) || std::fabs(dt) < 1e-12) return false;
    out = Mat3{d / dt, -b / dt, -c / dt, a / dt, (c * f - d * e) / dt, (b * e - a * f) / dt};
    return true;
}

Mat3 Mat3::linear_inverse(const Mat3& m) {
    const double dt = m.det();
    if (!std::isfinite(dt) || std::fabs(dt) < 1e-12) return Mat3{};
    return Mat3{m.d / dt, -m.b / dt, -m.c / dt, m.a / dt, 0, 0};
}

bool Mat3::conjugate(const Mat3& N, Mat3& out) const {
    out = N;
    constexpr double eps = 1e-12;
    if (std::fabs(a - 1) <= eps && std::fabs(b) <= eps && std::fabs(c) <= eps &&
        std::fabs(d - 1) <= eps && std::fabs(e) <= eps && std::fabs(f) <= eps)
        return false;
    Mat3 inv;
    if (!invert(inv)) return false;
    out = concat(concat(inv, N), *this);
    return true;
}

bool operator==(const Mat3& x, const Mat3& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d && x.e == y.e && x.f == y.f;
}

Point Segment::end_point() const {
    switch (kind) {
        case SegmentKind::quadratic: return p2;
        case SegmentKind::cubic: return p3;
        case SegmentKind::move:
        case SegmentKind::line:
        case SegmentKind::arc: return p1;
        default: return Point{};
    }
}

TransformParts decompose_linear(double a, double b, double c, double d) {
    TransformParts parts;
    parts.rotation = -std::atan2(b, a) * kRadToDeg;
    if (std::fabs(parts.rotation) < 1e-9) parts.rotation = 0;
    parts.scale_x = std::sqrt(a * a + b * b);
    if (parts.scale_x > 1e-12) {
        parts.scale_y = (a * d - b * c) / parts.scale_x;
        parts.skew = std::atan((a * c + b * d) / (parts.scale_x * parts.scale_x)) * kRadToDeg;
        if (std::fabs(parts.skew) < 1e-9) parts.skew = 0;
    } else {
        parts.scale_y = 0;
        parts.skew = 0;
    }
    return parts;
}

TransformParts decompose_transform(const Mat3& m) {
    const double dt = m.det();
    if (!std::isfinite(dt) || std::fabs(dt) < 1e-12) {
        TransformParts parts = decompose_linear(m.a, m.b, m.c, m.d);
        parts.scale_y = 0;
        parts.degenerate = true;
        return parts;
    }
    if (dt > 0) return decompose_linear(m.a, m.b, m.c, m.d);
    TransformParts mx = decompose_linear(-m.a, -m.b, m.c, m.d);
    TransformParts my = decompose_linear(m.a, m.b, -m.c, -m.d);
    if (std::fabs(mx.rotation) - std::fabs(my.rotation) > 1e-9) {
        my.flip_y = true;
        return my;
    }
    mx.flip_x = true;
    return mx;
}

double drag_angle(Point centre, Point from, Point to, bool snap) {
    const Point u{from.x - centre.x, from.y - centre.y};
    const Point v{to.x - centre.x, to.y - centre.y};
    if ((std::fabs(u.x) < 1e-9 && std::fabs(u.y) < 1e-9) ||
        (std::fabs(v.x) < 1e-9 && std::fabs(v.y) < 1e-9))
        return 0;
    double angle = std::atan2(u.x * v.y - u.y * v.x, u.x * v.x + u.y * v.y) * kRadToDeg;
    if (!std::isfinite(angle)) return 0;
    if (snap) angle = std::round(angle / 45.0) * 45.0;  // std::round: halves away from zero
    if (angle <= -180) angle += 360;
    if (angle == 0) angle = 0;  // folds negative zero
    return angle;
}

double distance(Point p, Point q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

double vector_angle(Point u, Point v) {
    const double lens = std::sqrt((u.x * u.x + u.y * u.y) * (v.x * v.x + v.y * v.y));
    if (lens == 0) return 0;
    double cs = (u.x * v.x + u.y * v.y) / lens;
    if (std::isnan(cs)) cs = 1;
    cs = std::clamp(cs, -1.0, 1.0);
    const double angle = std::acos(cs);
    return (u.x * v.y - u.y * v.x < 0) ? -angle : angle;
}

double distance_to_chord(Point p, Point start, Point chord, double chord_len_sq) {
    if (chord_len_sq < 1e-18) return distance(p, start);
    return std::fabs((p.x - start.x) * chord.y - (p.y - start.y) * chord.x) /
           std::sqrt(chord_len_sq);
}

std::string lowercase_copy(const std::string& text) {
    std::string out = text;
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

}  // namespace svgscene
