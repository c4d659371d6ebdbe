#include "svgscene/index/hit_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "svgscene/geometry/geometry_numbers.h"
#include "svgscene/core/number_text.h"
#include "svgscene/geometry/path_geometry.h"

namespace svgscene {

namespace {

constexpr double kCoarse = 0.1;  // the tolerance outlines are flattened at when built

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

double segment_distance_sq(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    double t = 0;
    if (len > 0) t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

double distance_sq(Point a, Point b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Squared distance from p to a box (0 inside).
double box_distance_sq(Point p, double l, double t, double r, double b) {
    const double dx = p.x < l ? l - p.x : (p.x > r ? p.x - r : 0);
    const double dy = p.y < t ? t - p.y : (p.y > b ? p.y - b : 0);
    return dx * dx + dy * dy;
}

bool cubic_within(Point p0, Point p1, Point p2, Point p3, Point p, double r2, double f2,
                  int depth) {
    const double l = std::min({p0.x, p1.x, p2.x, p3.x}), r = std::max({p0.x, p1.x, p2.x, p3.x});
    const double t = std::min({p0.y, p1.y, p2.y, p3.y}), b = std::max({p0.y, p1.y, p2.y, p3.y});
    if (box_distance_sq(p, l, t, r, b) > r2) return false;
    if (distance_sq(p, p0) <= r2 || distance_sq(p, p3) <= r2) return true;
    if (depth >= 32 || (segment_distance_sq(p1, p0, p3) <= f2 &&
                        segment_distance_sq(p2, p0, p3) <= f2))
        return segment_distance_sq(p, p0, p3) <= r2;
    auto mid = [](Point a, Point c) { return Point{(a.x + c.x) / 2, (a.y + c.y) / 2}; };
    const Point a = mid(p0, p1), bb = mid(p1, p2), c = mid(p2, p3);
    const Point d = mid(a, bb), e = mid(bb, c), m = mid(d, e);
    return cubic_within(p0, a, d, m, p, r2, f2, depth + 1) ||
           cubic_within(m, e, c, p3, p, r2, f2, depth + 1);
}

bool in_spread_and_clips(const HitLeaf& leaf, Point p, const HitQuery& q) {
    if (leaf.has_spread_clip) {
        const auto& s = leaf.spread_clip;
        if (!(s.width > 0 && s.height > 0)) return false;
        if (p.x < s.x || p.x > s.x + s.width || p.y < s.y || p.y > s.y + s.height) return false;
    }
    if (leaf.has_clip) {
        const Rect& c = leaf.clip_box;
        if (c.is_empty()) return false;
        if (p.x < c.left || p.x > c.right || p.y < c.top || p.y > c.bottom) return false;
    }
    for (const auto& level : leaf.clip_levels) {
        if (!clip_level_contains(level, p, q.scale)) return false;
    }
    return true;
}

bool leaf_fill_contains(const HitLeaf& leaf, Point local, double zoom) {
    return refined_contains(leaf.polylines, std::span<const Path>(&leaf.path, 1), leaf.has_curves,
                            leaf.evenodd, local, zoom);
}

// Liang–Barsky: does the segment a-b meet the box?
bool segment_meets_box(Point a, Point b, const Rect& box) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
    for (int i = 0; i < 4; ++i) {
        if (std::fabs(p[i]) < 1e-12) {
            if (q[i] < -1e-9) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    return t0 <= t1 + 1e-12;
}

bool shape_touches_box(const ClipShape& shape, const Rect& box) {
    if (box.is_empty()) return false;
    if (shape.polylines.empty()) return true;
    Rect bounds;
    for (const auto& line : shape.polylines)
        for (const Point& pt : line) bounds.add_point_pt(pt);
    if (bounds.is_empty() || bounds.right < box.left || bounds.left > box.right ||
        bounds.bottom < box.top || bounds.top > box.bottom)
        return false;
    for (const auto& line : shape.polylines) {
        const std::size_t n = line.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) {
            if (segment_meets_box(line[i], line[(i + 1) % n], box)) return true;
        }
    }
    const Point corners[4] = {{box.left, box.top}, {box.right, box.top},
                              {box.right, box.bottom}, {box.left, box.bottom}};
    for (const Point& c : corners) {
        if (polylines_contain(shape.polylines, c, shape.evenodd)) return true;
    }
    return false;
}

}  // namespace

const char* hit_kind_name(HitKind kind) {
    switch (kind) {
        case HitKind::none: return "none";
        case HitKind::fill: return "fill";
        case HitKind::stroke: return "stroke";
        case HitKind::bbox: return "bbox";
        case HitKind::area: return "area";
    }
    return "?";
}

StyleMap parse_style_attribute(std::string_view text) {
    StyleMap out;
    while (true) {
        const std::size_t semi = text.find(';');
        std::string_view decl = text.substr(0, semi);
        const std::size_t colon = decl.find(':');
        if (colon != std::string_view::npos) {
            const std::string name = lowercase_copy(std::string(trim(decl.substr(0, colon))));
            if (!name.empty()) out[name] = std::string(trim(decl.substr(colon + 1)));
        }
        if (semi == std::string_view::npos) break;
        text.remove_prefix(semi + 1);
    }
    return out;
}

std::optional<std::string> style_property(const StyleMap& style, const Node& element,
                                          std::string_view name) {
    auto it = style.find(std::string(name));
    if (it != style.end()) return it->second;
    const Attribute* a = element.find_attr(name);
    if (a && a->has_value) return a->value;
    return std::nullopt;
}

Paint resolve_paint(const Node& element, const Paint& inherited) {
    Paint p = inherited;
    const StyleMap style = parse_style_attribute(element.attr("style"));
    if (auto v = style_property(style, element, "fill")) p.fill_none = *v == "none";
    if (auto v = style_property(style, element, "fill-rule")) p.evenodd = *v == "evenodd";
    if (auto v = style_property(style, element, "stroke")) p.stroke = !v->empty() && *v != "none";
    if (auto v = style_property(style, element, "stroke-width")) {
        double w = 0;
        if (read_leading_number(*v, w) > 0) p.stroke_width = w;
    }
    if (auto v = style_property(style, element, "vector-effect"))
        p.non_scaling = v->find("non-scaling-stroke") != std::string::npos;
    return p;
}

bool polylines_contain(const std::vector<std::vector<Point>>& polylines, Point p, bool evenodd) {
    int crossings = 0, winding = 0;
    for (const auto& line : polylines) {
        const std::size_t n = line.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = line[i], b = line[(i + 1) % n];
            if ((p.y < a.y) == (p.y < b.y)) continue;
            if (!(p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x))) continue;
            ++crossings;
            winding += p.y < b.y ? 1 : -1;
        }
    }
    return evenodd ? (crossings % 2) != 0 : winding != 0;
}

bool polylines_near(const std::vector<std::vector<Point>>& polylines, Point p, double dist) {
    const double d2 = dist * dist;
    for (const auto& line : polylines) {
        const std::size_t n = line.size();
        if (n < 2) continue;
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = line[i], b = line[(i + 1) % n];
            if (p.x < std::min(a.x, b.x) - dist || p.x > std::max(a.x, b.x) + dist ||
                p.y < std::min(a.y, b.y) - dist || p.y > std::max(a.y, b.y) + dist)
                continue;
            if (segment_distance_sq(p, a, b) <= d2) return true;
        }
    }
    return false;
}

bool path_within(const Path& path, Point p, double reach, double flatness) {
    const double r2 = reach * reach, f2 = flatness * flatness;
    Point current, start;
    std::vector<Cubic> pieces;
    for (const Segment& s : path.segments) {
        switch (s.kind) {
            case SegmentKind::move:
                current = start = s.p1;
                continue;
            case SegmentKind::line:
                if (segment_distance_sq(p, current, s.p1) <= r2) return true;
                break;
            case SegmentKind::quadratic: {
                const Point c1{current.x + 2.0 / 3 * (s.p1.x - current.x),
                               current.y + 2.0 / 3 * (s.p1.y - current.y)};
                const Point c2{s.p2.x + 2.0 / 3 * (s.p1.x - s.p2.x),
                               s.p2.y + 2.0 / 3 * (s.p1.y - s.p2.y)};
                if (cubic_within(current, c1, c2, s.p2, p, r2, f2, 0)) return true;
                break;
            }
            case SegmentKind::cubic:
                if (cubic_within(current, s.p1, s.p2, s.p3, p, r2, f2, 0)) return true;
                break;
            case SegmentKind::arc: {
                const double arx = std::fabs(s.rx), ary = std::fabs(s.ry);
                const Point end = s.p1;
                if (arx > 0 && ary > 0) {
                    const double k = std::sqrt(distance_sq(current, end)) / 2 / std::min(arx, ary);
                    const double R = std::max(k, 1.0) * std::max(arx, ary);
                    const Point mid{(current.x + end.x) / 2, (current.y + end.y) / 2};
                    if (std::sqrt(distance_sq(p, mid)) > 2 * R + reach + flatness) break;
                }
                // The control polygon holds its piece, so pieces whose boxes stay farther than
                // the reach are passed over by the cubic test itself.
                pieces.clear();
                arc_to_cubics(current, s.rx, s.ry, s.rotation, s.large_arc, s.sweep, end, pieces,
                              flatness);
                for (const Cubic& c : pieces) {
                    if (cubic_within(c.p0, c.c1, c.c2, c.p3, p, r2, f2, 0)) return true;
                }
                break;
            }
            case SegmentKind::close:
                if ((current.x != start.x || current.y != start.y) &&
                    segment_distance_sq(p, current, start) <= r2)
                    return true;
                current = start;
                continue;
        }
        current = s.end_point();
    }
    return false;
}

bool refined_contains(const std::vector<std::vector<Point>>& polylines,
                      std::span<const Path> paths, bool has_curves, bool evenodd, Point p,
                      double zoom) {
    bool inside = polylines_contain(polylines, p, evenodd);
    if (!has_curves || paths.empty() || !(zoom * kCoarse > 0.25) ||
        !polylines_near(polylines, p, kCoarse))
        return inside;
    std::vector<std::vector<Point>> fine;
    for (const Path& path : paths) {
        for (auto& line : path.flatten(kCoarse / zoom)) {
            if (line.size() >= 2) fine.push_back(std::move(line));
        }
    }
    if (fine.empty()) return inside;
    return polylines_contain(fine, p, evenodd);
}

bool clip_level_contains(const std::vector<ClipShape>& level, Point p, double zoom) {
    if (level.empty()) return true;
    for (const ClipShape& shape : level) {
        if (refined_contains(shape.polylines, shape.paths, shape.has_curves, shape.evenodd, p,
                             zoom))
            return true;
    }
    return false;
}

HitKind leaf_hit_kind(const HitLeaf& leaf, Point p, const HitQuery& q) {
    if (!in_spread_and_clips(leaf, p, q)) return HitKind::none;
    if (leaf.is_image) {
        const Rect& b = leaf.box;
        const bool in = !b.is_empty() && p.x >= b.left && p.x <= b.right && p.y >= b.top &&
                        p.y <= b.bottom;
        return in ? HitKind::bbox : HitKind::none;
    }
    const Point local = leaf.inverse.map(p);
    if ((leaf.has_fill || leaf.filled_frame) &&
        leaf_fill_contains(leaf, local, leaf.scale * q.scale))
        return HitKind::fill;
    if (!q.strokes || !leaf.stroked) return HitKind::none;
    const double z = q.scale * leaf.scale;
    const double m = q.tolerance / std::max(1e-9, z);
    const double reach = std::max(m, leaf.half_stroke);
    double d2 = std::numeric_limits<double>::infinity();
    for (const auto& line : leaf.polylines) {
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            d2 = std::min(d2, segment_distance_sq(local, line[i], line[i + 1]));
    }
    const double d = std::sqrt(d2);
    bool hit = d <= reach;
    if (leaf.has_curves && !leaf.path.empty() && z * kCoarse > 0.25 &&
        std::fabs(d - reach) <= kCoarse)
        hit = path_within(leaf.path, local, reach, 0.001 / z);
    return hit ? HitKind::stroke : HitKind::none;
}

HitKind leaf_area_hit(const HitLeaf& leaf, Point p, const HitQuery& q) {
    if (!in_spread_and_clips(leaf, p, q)) return HitKind::none;
    if (leaf.is_image || leaf.has_fill || !leaf.closed) return HitKind::none;
    if (!leaf.stroked && !leaf.has_self) return HitKind::none;
    const Point local = leaf.inverse.map(p);
    return leaf_fill_contains(leaf, local, leaf.scale * q.scale) ? HitKind::area : HitKind::none;
}

bool clip_touches_rect(const HitLeaf& leaf, const Rect& rect) {
    if (leaf.clip_levels.empty()) return true;
    if (leaf.box.is_empty() || rect.is_empty()) return false;
    const Rect inter{std::max(leaf.box.left, rect.left), std::max(leaf.box.top, rect.top),
                     std::min(leaf.box.right, rect.right), std::min(leaf.box.bottom, rect.bottom)};
    if (inter.is_empty()) return false;
    for (const auto& level : leaf.clip_levels) {
        if (level.empty()) continue;
        bool any = false;
        for (const ClipShape& shape : level) {
            if (shape_touches_box(shape, inter)) {
                any = true;
                break;
            }
        }
        if (!any) return false;
    }
    return true;
}

}  // namespace svgscene
