#include "svgscene/geometry/path_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace svgscene {

namespace {

constexpr double kPi = std::numbers::pi;

Point lerp(Point p, Point q, double t) { return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t}; }

Cubic straight_cubic(Point p, Point q) { return {p, lerp(p, q, 1.0 / 3), lerp(p, q, 2.0 / 3), q}; }

Cubic raise_quadratic(Point p, Point c, Point q) {
    return {p, lerp(p, c, 2.0 / 3), lerp(q, c, 2.0 / 3), q};
}

bool finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

Point cubic_at(const Cubic& k, double t) {
    const double u = 1 - t;
    const double w0 = u * u * u, w1 = 3 * u * u * t, w2 = 3 * u * t * t, w3 = t * t * t;
    return {w0 * k.p0.x + w1 * k.c1.x + w2 * k.c2.x + w3 * k.p3.x,
            w0 * k.p0.y + w1 * k.c1.y + w2 * k.c2.y + w3 * k.p3.y};
}

}  // namespace

void arc_to_cubics(Point start, double rx, double ry, double rotation, bool large_arc, bool sweep,
                   Point end, std::vector<Cubic>& out, double tolerance) {
    if (start.x == end.x && start.y == end.y) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx == 0 || ry == 0 || !finite(start) || !finite(end) || !std::isfinite(rx) ||
        !std::isfinite(ry) || !std::isfinite(rotation)) {
        // Non-finite input cannot produce a meaningful ellipse; a chord keeps output bounded.
        out.push_back(straight_cubic(start, end));
        return;
    }
    const double phi = std::fmod(rotation, 360.0) * kPi / 180.0;
    const double cs = std::cos(phi), sn = std::sin(phi);
    const double dx = (start.x - end.x) / 2, dy = (start.y - end.y) / 2;
    const double x1 = cs * dx + sn * dy;
    const double y1 = -sn * dx + cs * dy;
    const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
    if (lambda > 1) {
        const double s = std::sqrt(lambda);
        rx *= s;
        ry *= s;
    }
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double den = rx2 * y1 * y1 + ry2 * x1 * x1;
    double k = 0;
    if (den != 0) k = std::sqrt(std::max(0.0, (rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1) / den));
    if (large_arc == sweep) k = -k;
    const double cxp = k * rx * y1 / ry;
    const double cyp = -k * ry * x1 / rx;
    const double cx = cs * cxp - sn * cyp + (start.x + end.x) / 2;
    const double cy = sn * cxp + cs * cyp + (start.y + end.y) / 2;
    const Point u{(x1 - cxp) / rx, (y1 - cyp) / ry};
    const Point v{(-x1 - cxp) / rx, (-y1 - cyp) / ry};
    const double theta1 = vector_angle({1, 0}, u);
    double dtheta = vector_angle(u, v);
    if (sweep && dtheta < 0) dtheta += 2 * kPi;
    if (!sweep && dtheta > 0) dtheta -= 2 * kPi;
    if (!std::isfinite(dtheta) || !std::isfinite(cx) || !std::isfinite(cy)) {
        out.push_back(straight_cubic(start, end));
        return;
    }

    int n = std::max(1, static_cast<int>(std::ceil(std::fabs(dtheta) / (kPi / 2) - 1e-9)));
    if (tolerance > 0) {
        const double r = std::max(rx, ry);
        while (n < 256) {
            const double q = std::fabs(dtheta) / n / 4;
            const double cq = std::cos(q);
            const double err = cq > 1e-12 ? r * (2.0 / 27.0) * std::pow(std::sin(q), 6) / (cq * cq)
                                          : std::numeric_limits<double>::infinity();
            if (!(err > tolerance)) break;
            ++n;
        }
    }
    n = std::min(n, 256);

    const double delta = dtheta / n;
    const double kappa = (4.0 / 3.0) * std::tan(delta / 4);
    auto E = [&](double t) {
        return Point{cx + rx * std::cos(t) * cs - ry * std::sin(t) * sn,
                     cy + rx * std::cos(t) * sn + ry * std::sin(t) * cs};
    };
    auto Ed = [&](double t) {
        return Point{-rx * std::sin(t) * cs - ry * std::cos(t) * sn,
                     ry * std::cos(t) * cs - rx * std::sin(t) * sn};
    };
    double t0 = theta1;
    out.reserve(out.size() + n);
    for (int i = 0; i < n; ++i) {
        const double t1 = t0 + delta;
        const Point e0 = E(t0), e1 = E(t1), d0 = Ed(t0), d1 = Ed(t1);
        out.push_back(Cubic{e0, {e0.x + kappa * d0.x, e0.y + kappa * d0.y},
                            {e1.x - kappa * d1.x, e1.y - kappa * d1.y}, e1});
        t0 = t1;
    }
    out.back().p3 = end;
}

void cubic_extrema(double a, double b, double c, double d, std::vector<double>& out) {
    const double A = 3 * (-a + 3 * b - 3 * c + d);
    const double B = 6 * (a - 2 * b + c);
    const double C = 3 * (b - a);
    auto keep = [&](double t) {
        if (t > 0 && t < 1) out.push_back(t);
    };
    if (std::fabs(A) < 1e-12) {
        if (std::fabs(B) > 1e-12) keep(-C / B);
        return;
    }
    const double D = B * B - 4 * A * C;
    if (D < 0) return;
    const double s = std::sqrt(D);
    keep((s - B) / (2 * A));
    keep((-B - s) / (2 * A));
}

void flatten_cubic(const Cubic& k, double tolerance, std::vector<Point>& out, int depth) {
    // A non-finite coordinate never becomes flat enough; stop rather than split 2^24 times.
    if (depth >= 24 || !finite(k.p0) || !finite(k.c1) || !finite(k.c2) || !finite(k.p3)) {
        out.push_back(k.p3);
        return;
    }
    const Point chord{k.p3.x - k.p0.x, k.p3.y - k.p0.y};
    const double len_sq = chord.x * chord.x + chord.y * chord.y;
    const double d1 = distance_to_chord(k.c1, k.p0, chord, len_sq);
    const double d2 = distance_to_chord(k.c2, k.p0, chord, len_sq);
    // Coordinates near the double range overflow the distance test to infinity, which would
    // never pass either: treat such a cubic as flat.
    if ((tolerance >= d1 && tolerance >= d2) || !std::isfinite(d1) || !std::isfinite(d2)) {
        out.push_back(k.p3);
        return;
    }
    const Point p01 = lerp(k.p0, k.c1, 0.5), p12 = lerp(k.c1, k.c2, 0.5),
                p23 = lerp(k.c2, k.p3, 0.5);
    const Point p012 = lerp(p01, p12, 0.5), p123 = lerp(p12, p23, 0.5);
    const Point mid = lerp(p012, p123, 0.5);
    flatten_cubic(Cubic{k.p0, p01, p012, mid}, tolerance, out, depth + 1);
    flatten_cubic(Cubic{mid, p123, p23, k.p3}, tolerance, out, depth + 1);
}

void Path::transform(const Mat3& m, double tolerance) {
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1) {
        auto move = [&](Point& p) {
            p.x += m.e;
            p.y += m.f;
        };
        for (Segment& s : segments) {
            switch (s.kind) {
                case SegmentKind::move:
                case SegmentKind::line:
                case SegmentKind::arc: move(s.p1); break;
                case SegmentKind::quadratic:
                    move(s.p1);
                    move(s.p2);
                    break;
                case SegmentKind::cubic:
                    move(s.p1);
                    move(s.p2);
                    move(s.p3);
                    break;
                default: break;
            }
        }
        return;
    }
    double tol = 0;
    if (tolerance > 0) {
        const double norm = std::sqrt(m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d);
        tol = norm > 1e-12 ? tolerance / norm : tolerance;
    }
    std::vector<Segment> out;
    out.reserve(segments.size());
    Point current, start;
    std::vector<Cubic> cubics;
    for (const Segment& s : segments) {
        Segment t;
        t.kind = s.kind;
        switch (s.kind) {
            case SegmentKind::move:
                t.p1 = m.map(s.p1);
                current = start = s.p1;
                out.push_back(t);
                break;
            case SegmentKind::line:
                t.p1 = m.map(s.p1);
                current = s.p1;
                out.push_back(t);
                break;
            case SegmentKind::quadratic:
                t.p1 = m.map(s.p1);
                t.p2 = m.map(s.p2);
                current = s.p2;
                out.push_back(t);
                break;
            case SegmentKind::cubic:
                t.p1 = m.map(s.p1);
                t.p2 = m.map(s.p2);
                t.p3 = m.map(s.p3);
                current = s.p3;
                out.push_back(t);
                break;
            case SegmentKind::arc:
                cubics.clear();
                arc_to_cubics(current, s.rx, s.ry, s.rotation, s.large_arc, s.sweep, s.p1, cubics,
                              tol);
                if (cubics.empty()) {
                    Segment line;
                    line.kind = SegmentKind::line;
                    line.p1 = m.map(s.p1);
                    out.push_back(line);
                }
                for (const Cubic& k : cubics) {
                    Segment c;
                    c.kind = SegmentKind::cubic;
                    c.p1 = m.map(k.c1);
                    c.p2 = m.map(k.c2);
                    c.p3 = m.map(k.p3);
                    out.push_back(c);
                }
                current = s.p1;
                break;
            case SegmentKind::close:
                out.push_back(t);
                current = start;
                break;
            default: break;
        }
    }
    segments = std::move(out);
}

std::vector<Cubic> Path::to_cubics(double tolerance) const {
    std::vector<Cubic> out;
    out.reserve(segments.size());
    Point current, start;
    for (const Segment& s : segments) {
        switch (s.kind) {
            case SegmentKind::move: current = start = s.p1; break;
            case SegmentKind::line:
                out.push_back(straight_cubic(current, s.p1));
                current = s.p1;
                break;
            case SegmentKind::quadratic:
                out.push_back(raise_quadratic(current, s.p1, s.p2));
                current = s.p2;
                break;
            case SegmentKind::cubic:
                out.push_back(Cubic{current, s.p1, s.p2, s.p3});
                current = s.p3;
                break;
            case SegmentKind::arc:
                arc_to_cubics(current, s.rx, s.ry, s.rotation, s.large_arc, s.sweep, s.p1, out,
                              tolerance);
                current = s.p1;
                break;
            case SegmentKind::close:
                if (current.x != start.x || current.y != start.y)
                    out.push_back(straight_cubic(current, start));
                current = start;
                break;
            default: break;
        }
    }
    return out;
}

Rect Path::bounds() const {
    Rect box;
    std::vector<double> ts;
    for (const Cubic& k : to_cubics(0.01)) {
        box.add_point_pt(k.p0);
        box.add_point_pt(k.p3);
        ts.clear();
        cubic_extrema(k.p0.x, k.c1.x, k.c2.x, k.p3.x, ts);
        for (double t : ts) box.add_point_pt(cubic_at(k, t));
        ts.clear();
        cubic_extrema(k.p0.y, k.c1.y, k.c2.y, k.p3.y, ts);
        for (double t : ts) box.add_point_pt(cubic_at(k, t));
    }
    for (const Segment& s : segments)
        if (s.kind == SegmentKind::move) box.add_point_pt(s.p1);
    return box;
}

std::vector<std::vector<Point>> Path::flatten(double tolerance) const {
    if (tolerance <= 0) tolerance = 0.25;
    std::vector<std::vector<Point>> lines;
    std::vector<Point> poly;
    Point current, start;
    std::vector<Cubic> arc;
    std::size_t emitted = 0;  // points in `lines`
    auto emit = [&] {
        if (poly.size() >= 2) {
            emitted += poly.size();
            lines.push_back(std::move(poly));
        }
        poly.clear();
    };
    // Subdivision may yield 2^24 points per cubic, which coordinates far beyond the tolerance
    // (1e100, say) reach for every cubic. Start each cubic deep enough that the whole path stays
    // within the point budget; ordinary paths never come near it.
    auto flatten_within_budget = [&](const Cubic& k, double tol) {
        const std::size_t used = emitted + poly.size();
        const std::size_t left = used < kMaxFlattenPoints ? kMaxFlattenPoints - used : 1;
        int start_depth = 0;
        while (start_depth < 24 && (std::size_t{1} << (24 - start_depth)) > left) ++start_depth;
        flatten_cubic(k, tol, poly, start_depth);
    };
    for (const Segment& s : segments) {
        switch (s.kind) {
            case SegmentKind::move:
                emit();
                poly.push_back(s.p1);
                current = start = s.p1;
                break;
            case SegmentKind::line:
                poly.push_back(s.p1);
                current = s.p1;
                break;
            case SegmentKind::quadratic:
                flatten_within_budget(raise_quadratic(current, s.p1, s.p2), tolerance);
                current = s.p2;
                break;
            case SegmentKind::cubic:
                flatten_within_budget(Cubic{current, s.p1, s.p2, s.p3}, tolerance);
                current = s.p3;
                break;
            case SegmentKind::arc:
                arc.clear();
                arc_to_cubics(current, s.rx, s.ry, s.rotation, s.large_arc, s.sweep, s.p1, arc,
                              0.2 * tolerance);
                for (const Cubic& k : arc) flatten_within_budget(k, 0.8 * tolerance);
                current = s.p1;
                break;
            case SegmentKind::close:
                if (current.x != start.x || current.y != start.y) poly.push_back(start);
                current = start;
                break;
            default: break;
        }
    }
    emit();
    return lines;
}

bool Path::contains(Point p, bool even_odd, double tolerance) const {
    long crossings = 0;
    long winding = 0;
    for (std::vector<Point>& poly : flatten(tolerance)) {
        if (poly.size() < 2) continue;
        const Point first = poly.front(), last = poly.back();
        if (last.x != first.x || last.y != first.y) poly.push_back(first);
        for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
            const Point q0 = poly[i], q1 = poly[i + 1];
            if ((p.y < q0.y) == (p.y < q1.y)) continue;
            if (!(p.x < q0.x + (p.y - q0.y) / (q1.y - q0.y) * (q1.x - q0.x))) continue;
            ++crossings;
            winding += (p.y < q1.y) ? 1 : -1;
        }
    }
    return even_odd ? (crossings % 2) != 0 : winding != 0;
}

}  // namespace svgscene
