#include "gfx/device_path.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx {
namespace {

struct Pt {
    double x, y;
};

bool hull_outside(const Pt* p, int n, const Rect& r) {
    bool left = true, right = true, above = true, below = true;
    for (int i = 0; i < n; ++i) {
        left = left && p[i].x < r.left;
        right = right && p[i].x > r.right;
        above = above && p[i].y < r.top;
        below = below && p[i].y > r.bottom;
    }
    return left || right || above || below;
}

// Flattens the device-space subpaths into polylines; cubics whose hull misses `keep` become
// their chord (which stays in the hull, so nothing inside `keep` changes).
std::vector<std::pair<std::vector<Pt>, bool>> flatten(const Path& dev, const Rect& keep) {
    std::vector<std::pair<std::vector<Pt>, bool>> out;
    const auto& c = dev.coords();
    std::size_t k = 0;
    Pt cur{0, 0};
    for (Path::Verb v : dev.verbs()) {
        switch (v) {
            case Path::Verb::move:
                cur = {c[k], c[k + 1]};
                k += 2;
                out.push_back({{cur}, false});
                break;
            case Path::Verb::line:
                cur = {c[k], c[k + 1]};
                k += 2;
                if (out.empty()) out.push_back({{cur}, false});
                out.back().first.push_back(cur);
                break;
            case Path::Verb::cubic: {
                Pt p[4] = {cur, {c[k], c[k + 1]}, {c[k + 2], c[k + 3]}, {c[k + 4], c[k + 5]}};
                k += 6;
                if (out.empty()) out.push_back({{cur}, false});
                auto& poly = out.back().first;
                if (!hull_outside(p, 4, keep)) {
                    double dd = std::max(std::hypot(p[0].x - 2 * p[1].x + p[2].x,
                                                    p[0].y - 2 * p[1].y + p[2].y),
                                         std::hypot(p[1].x - 2 * p[2].x + p[3].x,
                                                    p[1].y - 2 * p[2].y + p[3].y));
                    int n = static_cast<int>(std::ceil(std::sqrt(dd * 3.0)));
                    n = std::clamp(n, 1, 4096);
                    for (int i = 1; i < n; ++i) {
                        double t = static_cast<double>(i) / n, u = 1 - t;
                        double a = u * u * u, b = 3 * u * u * t, cc = 3 * u * t * t, d = t * t * t;
                        poly.push_back({a * p[0].x + b * p[1].x + cc * p[2].x + d * p[3].x,
                                        a * p[0].y + b * p[1].y + cc * p[2].y + d * p[3].y});
                    }
                }
                cur = p[3];
                poly.push_back(cur);
                break;
            }
            case Path::Verb::close:
                if (!out.empty()) {
                    out.back().second = true;
                    cur = out.back().first.front();
                }
                break;
        }
    }
    return out;
}

// Sutherland–Hodgman against one edge of the rectangle.
std::vector<Pt> clip_edge(const std::vector<Pt>& in, int edge, double v) {
    auto inside = [&](const Pt& p) {
        switch (edge) {
            case 0: return p.x >= v;
            case 1: return p.x <= v;
            case 2: return p.y >= v;
            default: return p.y <= v;
        }
    };
    auto cross = [&](const Pt& a, const Pt& b) {
        double t = (edge < 2) ? (v - a.x) / (b.x - a.x) : (v - a.y) / (b.y - a.y);
        return Pt{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    };
    std::vector<Pt> out;
    if (in.empty()) return out;
    Pt prev = in.back();
    for (const Pt& p : in) {
        bool pi = inside(p), qi = inside(prev);
        if (pi) {
            if (!qi) out.push_back(cross(prev, p));
            out.push_back(p);
        } else if (qi) {
            out.push_back(cross(prev, p));
        }
        prev = p;
    }
    return out;
}

// Liang–Barsky: the part of segment a-b inside r.
bool clip_segment(Pt& a, Pt& b, const Rect& r) {
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - r.left, r.right - a.x, a.y - r.top, r.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
    }
    Pt na{a.x + t0 * dx, a.y + t0 * dy}, nb{a.x + t1 * dx, a.y + t1 * dy};
    a = na;
    b = nb;
    return true;
}

}  // namespace

bool to_device_path(const Path& path, const Matrix& m, const Rect& keep, bool for_stroke,
                    Path& out) {
    out = Path{};
    out.set_fill_rule(path.fill_rule());
    Path dev;
    dev.set_fill_rule(path.fill_rule());
    const auto& c = path.coords();
    std::size_t k = 0;
    bool big = false;
    auto mapped = [&](std::size_t i) {
        double x = c[i], y = c[i + 1];
        m.map(x, y);
        if (!(std::fabs(x) < kMaxDeviceCoordinate && std::fabs(y) < kMaxDeviceCoordinate)) {
            big = true;
        }
        return Pt{x, y};
    };
    for (Path::Verb v : path.verbs()) {
        switch (v) {
            case Path::Verb::move: { Pt p = mapped(k); dev.move_to(p.x, p.y); k += 2; break; }
            case Path::Verb::line: { Pt p = mapped(k); dev.line_to(p.x, p.y); k += 2; break; }
            case Path::Verb::cubic: {
                Pt a = mapped(k), b = mapped(k + 2), d = mapped(k + 4);
                dev.cubic_to(a.x, a.y, b.x, b.y, d.x, d.y);
                k += 6;
                break;
            }
            case Path::Verb::close: dev.close(); break;
        }
    }
    if (!dev.is_finite()) return false;
    if (!big) {
        out = std::move(dev);
        return !out.empty();
    }
    if (keep.is_empty()) return false;
    auto polys = flatten(dev, keep);
    for (auto& [poly, closed] : polys) {
        if (!for_stroke) {
            std::vector<Pt> p = poly;
            p = clip_edge(p, 0, keep.left);
            p = clip_edge(p, 1, keep.right);
            p = clip_edge(p, 2, keep.top);
            p = clip_edge(p, 3, keep.bottom);
            if (p.size() < 3) continue;
            out.move_to(p[0].x, p[0].y);
            for (std::size_t i = 1; i < p.size(); ++i) out.line_to(p[i].x, p[i].y);
            out.close();
            continue;
        }
        if (closed && poly.size() > 1) poly.push_back(poly.front());
        bool pen_down = false;
        Pt last{0, 0};
        for (std::size_t i = 1; i < poly.size(); ++i) {
            Pt a = poly[i - 1], b = poly[i];
            if (!clip_segment(a, b, keep)) {
                pen_down = false;
                continue;
            }
            if (!pen_down || a.x != last.x || a.y != last.y) out.move_to(a.x, a.y);
            out.line_to(b.x, b.y);
            last = b;
            pen_down = true;
        }
    }
    return !out.empty();
}

Path rect_path(double left, double top, double right, double bottom) {
    Path p;
    p.move_to(left, top);
    p.line_to(right, top);
    p.line_to(right, bottom);
    p.line_to(left, bottom);
    p.close();
    return p;
}

}  // namespace gfx
