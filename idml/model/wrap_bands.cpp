// Wrap bands from masks, polylines and paths. Polylines are scanned with the even-odd rule at
// just inside each band's edges, and every edge crossing the band widens it, so that an outside
// wrap covers the shape's whole extent in the band; an inverse wrap keeps only what is inside on
// both edges. Round offsets use the capsules of the polyline's segments.
#include "idml/model/wrap_bands.h"

#include <algorithm>
#include <cmath>

namespace idml {
namespace {

bool finite(double v) { return std::isfinite(v); }

struct Segment {
    PathCoord a, b;
};

std::vector<Segment> collect_segments(const WrapPolylines& polylines) {
    std::vector<Segment> out;
    for (const WrapPolyline& line : polylines) {
        if (line.size() < 2) continue;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const PathCoord& a = line[i];
            const PathCoord& b = line[(i + 1) % line.size()];
            if (finite(a.x) && finite(a.y) && finite(b.x) && finite(b.y)) out.push_back({a, b});
        }
    }
    return out;
}

double edge_x_at(const WrapEdge& e, double y) {
    const double h = e.y_bottom - e.y_top;
    return e.x_top + (e.x_bottom - e.x_top) * ((y - e.y_top) / h);
}

void widen(CapsuleSpan& s, double lo, double hi) {
    s.hit = true;
    s.lo = std::min(s.lo, lo);
    s.hi = std::max(s.hi, hi);
}

// Removes [lo, hi] from every span.
void cut_range(std::vector<WrapSpan>& spans, double lo, double hi) {
    std::vector<WrapSpan> out;
    for (const WrapSpan& s : spans) {
        if (hi <= s.left || lo >= s.right) {
            out.push_back(s);
            continue;
        }
        if (lo > s.left) out.push_back({s.left, lo});
        if (hi < s.right) out.push_back({hi, s.right});
    }
    spans.swap(out);
}

void to_one_span(std::vector<WrapSpan>& spans) {
    if (spans.size() < 2) return;
    const WrapSpan whole{spans.front().left, spans.back().right};
    spans.assign(1, whole);
}

PathCoord cubic_at(PathCoord p0, PathCoord p1, PathCoord p2, PathCoord p3, double t) {
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

void emit_cubic(WrapPolyline& out, PathCoord p0, PathCoord p1, PathCoord p2, PathCoord p3, int k) {
    for (int j = 1; j < k; ++j) out.push_back(cubic_at(p0, p1, p2, p3, static_cast<double>(j) / k));
}

bool finite_point(PathCoord p) { return finite(p.x) && finite(p.y); }

// Joins runs of consecutive bands whose spans move by at most 0.02: the narrower spans for an
// inverse wrap (safely inside), the wider otherwise (safely outside).
std::vector<WrapBand> merge_near_bands(std::vector<WrapBand> bands, bool inverse) {
    std::vector<WrapBand> out;
    std::vector<double> left_min, left_max, right_min, right_max;
    auto start = [&](WrapBand&& band) {
        left_min.clear(), left_max.clear(), right_min.clear(), right_max.clear();
        for (const WrapSpan& s : band.spans) {
            left_min.push_back(s.left), left_max.push_back(s.left);
            right_min.push_back(s.right), right_max.push_back(s.right);
        }
        out.push_back(std::move(band));
    };
    for (WrapBand& band : bands) {
        bool join = !out.empty() && std::fabs(band.top - out.back().bottom) <= 1e-9 &&
                    band.spans.size() == out.back().spans.size();
        for (std::size_t i = 0; join && i < band.spans.size(); ++i) {
            const double l = band.spans[i].left, r = band.spans[i].right;
            join = std::max(l, left_max[i]) - std::min(l, left_min[i]) <= 0.02 &&
                   std::max(r, right_max[i]) - std::min(r, right_min[i]) <= 0.02;
        }
        if (!join) {
            start(std::move(band));
            continue;
        }
        WrapBand& o = out.back();
        o.bottom = band.bottom;
        for (std::size_t i = 0; i < band.spans.size(); ++i) {
            const double l = band.spans[i].left, r = band.spans[i].right;
            left_min[i] = std::min(left_min[i], l), left_max[i] = std::max(left_max[i], l);
            right_min[i] = std::min(right_min[i], r), right_max[i] = std::max(right_max[i], r);
            o.spans[i] = inverse ? WrapSpan{left_max[i], right_min[i]}
                                 : WrapSpan{left_min[i], right_max[i]};
        }
    }
    return out;
}

}  // namespace

bool same_spans(const std::vector<WrapSpan>& a, const std::vector<WrapSpan>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].left != b[i].left || a[i].right != b[i].right) return false;
    return true;
}

void normalize_spans(std::vector<WrapSpan>& spans) {
    // Empty (and NaN) spans go first, so the sort only ever compares real numbers.
    spans.erase(std::remove_if(spans.begin(), spans.end(),
                               [](const WrapSpan& s) { return !(s.left < s.right); }),
                spans.end());
    if (spans.size() < 2) return;
    std::stable_sort(spans.begin(), spans.end(),
                     [](const WrapSpan& a, const WrapSpan& b) { return a.left < b.left; });
    std::size_t kept = 0;
    for (const WrapSpan& s : spans) {
        if (kept > 0 && s.left <= spans[kept - 1].right) {
            spans[kept - 1].right = std::max(spans[kept - 1].right, s.right);
        } else {
            spans[kept++] = s;
        }
    }
    spans.resize(kept);
}

void append_band(std::vector<WrapBand>& bands, WrapBand band) {
    if (!bands.empty() && std::fabs(bands.back().bottom - band.top) <= 1e-9 &&
        same_spans(bands.back().spans, band.spans)) {
        bands.back().bottom = band.bottom;
        return;
    }
    bands.push_back(std::move(band));
}

std::vector<WrapBand> bands_from_mask(const WrapMask& mask, const Rect& rect,
                                      bool include_inside_edges, std::uint64_t max_bands) {
    std::vector<WrapBand> bands;
    if (mask.cols < 1 || mask.rows < 1 || !mask.opaque || !(rect.width > 0) ||
        !(rect.height > 0))
        return bands;
    const std::uint64_t rows = static_cast<std::uint64_t>(mask.rows);
    const std::uint64_t per = std::max<std::uint64_t>(max_bands, 1);
    const std::uint64_t rows_per_band = rows / per + (rows % per ? 1 : 0);
    const double cell_w = rect.width / mask.cols, cell_h = rect.height / mask.rows;
    for (std::uint64_t g = 0; g < rows; g += rows_per_band) {
        const std::uint64_t end = std::min(g + rows_per_band, rows);
        WrapBand band{rect.y + static_cast<double>(g) * cell_h,
                      rect.y + static_cast<double>(end) * cell_h, {}};
        for (std::uint64_t row = g; row < end; ++row) {
            int open = -1;
            for (int c = 0; c <= mask.cols; ++c) {
                const bool covered = c < mask.cols && mask.opaque(c, static_cast<int>(row));
                if (covered && open < 0) open = c;
                if (!covered && open >= 0) {
                    band.spans.push_back({rect.x + open * cell_w, rect.x + c * cell_w});
                    open = -1;
                }
            }
        }
        normalize_spans(band.spans);
        if (band.spans.empty()) continue;
        if (!include_inside_edges) to_one_span(band.spans);
        bands.push_back(std::move(band));
    }
    return bands;
}

WrapEdges collect_wrap_edges(const WrapPolylines& polylines) {
    WrapEdges out;
    bool any = false;
    for (const WrapPolyline& line : polylines) {
        if (line.size() < 2) continue;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const PathCoord& p = line[i];
            const PathCoord& q = line[(i + 1) % line.size()];
            if (!finite_point(p) || !finite_point(q)) continue;
            if (!any) out.y_min = out.y_max = p.y;
            any = true;
            out.y_min = std::min({out.y_min, p.y, q.y});
            out.y_max = std::max({out.y_max, p.y, q.y});
            if (p.y == q.y) continue;
            if (p.y < q.y)
                out.edges.push_back({p.x, p.y, q.x, q.y});
            else
                out.edges.push_back({q.x, q.y, p.x, p.y});
        }
    }
    return out;
}

void scanline_spans(const std::vector<WrapEdge>& edges, double y, std::vector<WrapSpan>& out) {
    thread_local std::vector<double> crossings;
    crossings.clear();
    for (const WrapEdge& e : edges)
        if (e.y_top <= y && e.y_bottom > y) crossings.push_back(edge_x_at(e, y));
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        if (crossings[i + 1] > crossings[i]) out.push_back({crossings[i], crossings[i + 1]});
}

CapsuleSpan capsule_span_at(PathCoord a, PathCoord b, double radius, double y) {
    CapsuleSpan s;
    for (const PathCoord& e : {a, b}) {
        const double dy = y - e.y;
        if (std::fabs(dy) > radius) continue;
        const double q = dy / radius;  // no square of a huge radius
        const double h = radius * std::sqrt(std::max(1 - q * q, 0.0));
        widen(s, e.x - h, e.x + h);
    }
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 0 && dy != 0) {
        for (const double side : {-1.0, 1.0}) {
            const double t = (y - (a.y + dx / length * side * radius)) / dy;
            if (t >= 0 && t <= 1) {
                const double x = a.x - dy / length * side * radius + t * dx;
                widen(s, x, x);
            }
        }
    }
    return s;
}

CapsuleSpan capsule_span_in_band(PathCoord a, PathCoord b, double radius, double y0, double y1) {
    CapsuleSpan s;
    const double top = std::min(a.y, b.y) - radius, bottom = std::max(a.y, b.y) + radius;
    if (y0 > bottom || y1 < top) return s;
    for (const double y : {std::max(top, y0), std::min(bottom, y1)}) {
        const CapsuleSpan at = capsule_span_at(a, b, radius, y);
        if (at.hit) widen(s, at.lo, at.hi);
    }
    const bool vertical = a.x == b.x;
    auto reaches = [&](const PathCoord& e) {
        if (vertical) return y0 <= std::max(a.y, b.y) && y1 >= std::min(a.y, b.y);
        return e.y >= y0 && e.y <= y1;
    };
    const PathCoord& right_end = b.x > a.x ? b : a;
    const PathCoord& left_end = b.x < a.x ? b : a;
    if (reaches(right_end)) widen(s, s.hit ? s.lo : right_end.x + radius, right_end.x + radius);
    if (reaches(left_end)) widen(s, left_end.x - radius, s.hit ? s.hi : left_end.x - radius);
    s.hit = s.hit && s.hi >= s.lo;
    return s;
}

std::vector<WrapBand> bands_from_polygons(const WrapPolylines& polylines, double offset,
                                          bool inverse, bool include_inside_edges, double step) {
    std::vector<WrapBand> bands;
    const WrapEdges found = collect_wrap_edges(polylines);
    if (found.edges.empty() || !(found.y_max > found.y_min)) return bands;
    if (!(offset > 0) || !finite(offset)) offset = 0;
    const std::vector<Segment> segments =
        offset > 0 ? collect_segments(polylines) : std::vector<Segment>{};
    const double range_top = inverse ? found.y_min : found.y_min - offset;
    const double range_bottom = inverse ? found.y_max : found.y_max + offset;
    if (!(step > 0) || !finite(step)) step = 0.25;
    while ((range_bottom - range_top) / step > 8192) step *= 2;
    const double first = std::floor(range_top / step) * step;
    std::vector<WrapSpan> lo, hi;
    for (std::uint64_t k = 0;; ++k) {
        const double y = first + static_cast<double>(k) * step;
        if (y >= range_bottom) break;
        WrapBand band{std::max(range_top, y), std::min(range_bottom, y + step), {}};
        if (!(band.bottom > band.top)) continue;
        const double eps = std::min((band.bottom - band.top) * 0.25, 1e-6);
        if (inverse) {
            lo.clear(), hi.clear();
            scanline_spans(found.edges, band.top + eps, lo);
            scanline_spans(found.edges, band.bottom - eps, hi);
            normalize_spans(lo);
            normalize_spans(hi);
            if (lo.empty() || hi.empty()) continue;
            const WrapSpan inner{std::max(lo.front().left, hi.front().left),
                                 std::min(lo.back().right, hi.back().right)};
            if (!(inner.right > inner.left)) continue;
            band.spans.push_back(inner);
            for (const Segment& seg : segments) {
                if (band.spans.empty()) break;
                const CapsuleSpan c = capsule_span_in_band(seg.a, seg.b, offset, band.top, band.bottom);
                if (c.hit) cut_range(band.spans, c.lo, c.hi);
            }
            if (band.spans.empty()) continue;
        } else {
            const double t = std::max(band.top, found.y_min);
            const double b = std::min(band.bottom, found.y_max);
            if (t < b) {
                scanline_spans(found.edges, t + eps, band.spans);
                scanline_spans(found.edges, b - eps, band.spans);
                for (const WrapEdge& e : found.edges) {
                    if (!(e.y_top < b && e.y_bottom > t)) continue;
                    const double x0 = edge_x_at(e, std::max(e.y_top, t));
                    const double x1 = edge_x_at(e, std::min(e.y_bottom, b));
                    if (x0 != x1) band.spans.push_back({std::min(x0, x1), std::max(x0, x1)});
                }
            }
            for (const Segment& seg : segments) {
                const CapsuleSpan c = capsule_span_in_band(seg.a, seg.b, offset, band.top, band.bottom);
                if (c.hit) band.spans.push_back({c.lo, c.hi});
            }
            normalize_spans(band.spans);
            if (band.spans.empty()) continue;
            if (!include_inside_edges) to_one_span(band.spans);
        }
        append_band(bands, std::move(band));
    }
    return merge_near_bands(std::move(bands), inverse);
}

WrapPolylines flatten_wrap_path(const PathGeometry& path, const Mat2x3& m, int steps) {
    WrapPolylines out;
    const int k = std::clamp(steps, 1, 64);
    for (const std::vector<PathPoint>& sub : path.subpaths) {
        if (sub.size() < 2) continue;
        WrapPolyline line;
        for (std::size_t i = 0; i < sub.size(); ++i) {
            const PathPoint p = transform_path_point(sub[i], m);
            const PathPoint q = transform_path_point(sub[(i + 1) % sub.size()], m);
            if (!finite_point(p.anchor) || !finite_point(q.anchor)) continue;
            line.push_back(p.anchor);
            const bool curved = p.right.x != p.anchor.x || p.right.y != p.anchor.y ||
                                q.left.x != q.anchor.x || q.left.y != q.anchor.y;
            if (curved && finite_point(p.right) && finite_point(q.left))
                emit_cubic(line, p.anchor, p.right, q.left, q.anchor, k);
        }
        if (line.size() >= 3) out.push_back(std::move(line));
    }
    return out;
}

WrapPolylines flatten_psd_path(const PsdPath& path, const Rect& bounds, const svgscene::Mat3& m,
                               int steps) {
    WrapPolylines out;
    const int k = std::min(steps, 64);
    auto place = [&](double fx, double fy) {
        const svgscene::Point p =
            m.map({bounds.x + fx * bounds.width, bounds.y + fy * bounds.height});
        return PathCoord{p.x, p.y};
    };
    auto differs = [](double x0, double y0, double x1, double y1) {
        return std::fabs(x0 - x1) >= 1e-9 || std::fabs(y0 - y1) >= 1e-9;
    };
    for (const PsdSubpath& sub : path.subpaths) {
        if (sub.knots.size() < 2) continue;
        WrapPolyline line;
        for (std::size_t i = 0; i < sub.knots.size(); ++i) {
            const PsdKnot& p = sub.knots[i];
            const PsdKnot& q = sub.knots[(i + 1) % sub.knots.size()];
            const PathCoord a = place(p.anchor_x, p.anchor_y);
            line.push_back(a);
            if (k > 1 && (differs(p.after_x, p.after_y, p.anchor_x, p.anchor_y) ||
                          differs(q.before_x, q.before_y, q.anchor_x, q.anchor_y)))
                emit_cubic(line, a, place(p.after_x, p.after_y), place(q.before_x, q.before_y),
                           place(q.anchor_x, q.anchor_y), k);
        }
        if (line.size() >= 3) out.push_back(std::move(line));
    }
    return out;
}

}  // namespace idml
