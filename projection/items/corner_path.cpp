#include "projection/items/corner_path.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "idml/model/object_style_cascade.h"
#include "projection/items/number_text.h"

namespace idml::proxy {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kCornerNames[4] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};

void append_point(std::string& d, const char* command, double x, double y) {
    d += command;
    d += number_text(x);
    d += ' ';
    d += number_text(y);
}

double wrap_sweep(double sweep) {
    if (sweep > kPi) sweep -= 2 * kPi;
    if (sweep < -kPi) sweep += 2 * kPi;
    return sweep;
}

bool finite(const PathCoord& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool same(const PathCoord& a, const PathCoord& b) { return a.x == b.x && a.y == b.y; }

struct Working {
    PathCoord in;
    PathCoord out;
    std::int32_t kind = 0;
    double trim = 0;
};

double number_or_zero(const ResolvedAttr& attr) {
    double v = 0;
    return attr.found && parse_number(attr.value, v) ? v : 0;
}

}  // namespace

std::int32_t corner_option_kind(const std::string& value) {
    if (value == "RoundedCorner") return 1;
    if (value == "InverseRoundedCorner") return 2;
    if (value == "InsetCorner") return 3;
    if (value == "BevelCorner") return 4;
    if (value == "FancyCorner") return 5;
    return 0;
}

CornerOptions read_corner_options(DocModel& model, const PageItemModel& item) {
    CornerOptions out;
    const ResolvedAttr uniform = resolve_item_attr(model, item, "CornerOption");
    const std::int32_t u = uniform.found ? corner_option_kind(uniform.value) : 0;
    bool forced_all = false;
    if (uniform.found && uniform.source == kSourceItem) {
        forced_all = true;
        for (const char* corner : kCornerNames)
            if (item.has_attr(std::string(corner) + "CornerOption") || item.has_attr(std::string(corner) + "CornerRadius"))
                forced_all = false;
    }
    std::array<bool, 4> own{}, forced{};
    bool any = false;
    for (int c = 0; c < 4; ++c) {
        const ResolvedAttr option = resolve_item_attr(model, item, std::string(kCornerNames[c]) + "CornerOption");
        own[c] = option.found && option.source != kSourceBuiltIn;
        out.kinds[c] = option.found ? corner_option_kind(option.value) : 0;
        if (!own[c] && u != 0) {
            out.kinds[c] = u;
        } else if (forced_all && own[c]) {
            out.kinds[c] = u;
            forced[c] = true;
        }
        any = any || out.kinds[c] != 0;
    }
    if (!any) return CornerOptions{};
    const double uniform_radius = number_or_zero(resolve_item_attr(model, item, "CornerRadius"));
    for (int c = 0; c < 4; ++c) {
        if (out.kinds[c] == 0) continue;
        const ResolvedAttr radius = resolve_item_attr(model, item, std::string(kCornerNames[c]) + "CornerRadius");
        double r = number_or_zero(radius);
        if (!own[c] && (!radius.found || radius.source == kSourceBuiltIn)) r = uniform_radius;
        if (forced[c]) r = uniform_radius;
        if (!(r > 0)) {
            out.kinds[c] = 0;
            continue;
        }
        out.radii[c] = r;
    }
    return out;
}

void append_arc(std::string& d, double cx, double cy, double radius, double start, double sweep) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius) || !std::isfinite(start) ||
        !std::isfinite(sweep))
        return;
    const int pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (kPi / 2) - 1e-9)), 1, 8);
    const double delta = sweep / pieces;
    const double k = radius * 4.0 / 3.0 * std::tan(delta / 4);
    double s = start;
    for (int i = 0; i < pieces; ++i) {
        const double e = s + delta;
        append_point(d, " C ", cx + radius * std::cos(s) - k * std::sin(s), cy + radius * std::sin(s) + k * std::cos(s));
        append_point(d, " ", cx + radius * std::cos(e) + k * std::sin(e), cy + radius * std::sin(e) - k * std::cos(e));
        append_point(d, " ", cx + radius * std::cos(e), cy + radius * std::sin(e));
        s = e;
    }
}

void append_semicircle(std::string& d, double x1, double y1, double x2, double y2, double qx, double qy) {
    const double m = std::hypot(x2 - x1, y2 - y1);
    if (!(m > 0)) return;
    const double mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    const double dx = (x2 - x1) / m, dy = (y2 - y1) / m;
    const double nx = dy, ny = -dx;
    const double sweep = nx * (qx - mx) + ny * (qy - my) >= 0 ? kPi : -kPi;
    append_arc(d, mx, my, m / 2, std::atan2(y1 - my, x1 - mx), sweep);
}

void append_corner_shape(std::string& d, std::int32_t kind, double px, double py, double ix, double iy,
                         double ox, double oy, double t) {
    switch (kind) {
    case 1: {
        const double ux = (ix - px) / t + (ox - px) / t, uy = (iy - py) / t + (oy - py) / t;
        const double l = std::hypot(ux, uy);
        if (l <= 1e-12 || l * 0.5 <= 1e-9) {
            append_point(d, " L ", ox, oy);
            return;
        }
        const double dist = t / (l * 0.5);
        const double cx = px + ux / l * dist, cy = py + uy / l * dist;
        const double m = std::sqrt(std::max(dist * dist - t * t, 0.0));
        if (m <= 1e-12) {
            append_point(d, " L ", ox, oy);
            return;
        }
        const double start = std::atan2(iy - cy, ix - cx);
        append_arc(d, cx, cy, m, start, wrap_sweep(std::atan2(oy - cy, ox - cx) - start));
        return;
    }
    case 2: {
        const double start = std::atan2(iy - py, ix - px);
        append_arc(d, px, py, t, start, wrap_sweep(std::atan2(oy - py, ox - px) - start));
        return;
    }
    case 3:
        append_point(d, " L ", ix + ox - px, iy + oy - py);
        append_point(d, " L ", ox, oy);
        return;
    case 4:
        append_point(d, " L ", ox, oy);
        return;
    case 5: {
        const double qx = ix + ox - px, qy = iy + oy - py;
        const double s1x = ix + (ox - ix) / 3, s1y = iy + (oy - iy) / 3;
        const double s2x = ix + 2 * (ox - ix) / 3, s2y = iy + 2 * (oy - iy) / 3;
        append_semicircle(d, ix, iy, s1x, s1y, qx, qy);
        append_semicircle(d, s1x, s1y, s2x, s2y, px, py);
        append_semicircle(d, s2x, s2y, ox, oy, qx, qy);
        return;
    }
    default:
        return;
    }
}

std::string corner_paint_path(const PathGeometry& geometry, const CornerOptions& options) {
    if (geometry.subpaths.empty()) return {};
    bool usable = false;
    for (int c = 0; c < 4; ++c) usable = usable || (options.kinds[c] != 0 && options.radii[c] > 0);
    if (!usable) return {};
    const Rect bounds = subpaths_bounds(geometry);
    const double cx = bounds.x + bounds.width / 2, cy = bounds.y + bounds.height / 2;
    std::string d;
    bool any_corner = false;
    for (std::size_t s = 0; s < geometry.subpaths.size(); ++s) {
        const std::vector<PathPoint>& pts = geometry.subpaths[s];
        const std::size_t n = pts.size();
        if (n == 0) continue;
        const bool open = s >= geometry.open.size() || geometry.open[s];
        std::vector<Working> work(n);
        for (std::size_t i = 0; i < n; ++i) {
            work[i].in = work[i].out = pts[i].anchor;
            if (n < 3 || (open && (i == 0 || i == n - 1))) continue;
            const PathPoint& a = pts[(i + n - 1) % n];
            const PathPoint& p = pts[i];
            const PathPoint& b = pts[(i + 1) % n];
            if (!same(a.right, a.anchor) || !same(p.left, p.anchor) || !same(p.right, p.anchor) ||
                !same(b.left, b.anchor))
                continue;
            // Coordinates read from the file may be infinite or NaN: such a corner is left as it is.
            if (!finite(a.anchor) || !finite(p.anchor) || !finite(b.anchor)) continue;
            const double la = std::hypot(a.anchor.x - p.anchor.x, a.anchor.y - p.anchor.y);
            const double lb = std::hypot(b.anchor.x - p.anchor.x, b.anchor.y - p.anchor.y);
            if (!(la > 1e-9) || !(lb > 1e-9) || !std::isfinite(la) || !std::isfinite(lb)) continue;
            const double ax = (a.anchor.x - p.anchor.x) / la, ay = (a.anchor.y - p.anchor.y) / la;
            const double bx = (b.anchor.x - p.anchor.x) / lb, by = (b.anchor.y - p.anchor.y) / lb;
            if (!(std::fabs(bx * ay - by * ax) > 1e-9)) continue;
            const int slot = (p.anchor.y < cy ? 0 : 2) + (p.anchor.x < cx ? 0 : 1);
            const std::int32_t kind = options.kinds[slot];
            const double r = options.radii[slot];
            if (kind == 0 || !(r > 0) || !std::isfinite(r)) continue;
            const double t = std::min(std::min(la, lb) * 0.5, r);
            if (!(t > 1e-9)) continue;
            work[i] = {{p.anchor.x + ax * t, p.anchor.y + ay * t}, {p.anchor.x + bx * t, p.anchor.y + by * t}, kind, t};
            any_corner = true;
        }
        if (!d.empty()) d += ' ';
        append_point(d, "M ", work[0].out.x, work[0].out.y);
        for (std::size_t j = 0; j < (open ? n - 1 : n); ++j) {
            const std::size_t k = (j + 1) % n;
            if (!same(pts[j].right, pts[j].anchor) || !same(pts[k].left, pts[k].anchor)) {
                append_point(d, " C ", pts[j].right.x, pts[j].right.y);
                append_point(d, " ", pts[k].left.x, pts[k].left.y);
                append_point(d, " ", pts[k].anchor.x, pts[k].anchor.y);
            } else {
                append_point(d, " L ", work[k].in.x, work[k].in.y);
            }
            append_corner_shape(d, work[k].kind, pts[k].anchor.x, pts[k].anchor.y, work[k].in.x, work[k].in.y,
                                work[k].out.x, work[k].out.y, work[k].trim);
        }
        if (!open) d += " Z";
    }
    return any_corner ? d : std::string();
}

}  // namespace idml::proxy
