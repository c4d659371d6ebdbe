// Measured paths for text on a path, length values and the textPath options.
#include "text/shaping/text_path_geom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "svgscene/core/number_text.h"
#include "svgscene/geometry/element_outline.h"
#include "text/shaping/arc_sampler.h"
#include "text/shaping/text_properties.h"

namespace svgscene {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

double wrap_into(double value, double period) {
    double r = std::fmod(value, period);
    if (r < 0) r += period;
    if (r >= period) r = 0;
    return r;
}

}  // namespace

TextPathGeom TextPathGeom::from_path(const Path& path, double tolerance) {
    TextPathGeom geom;
    if (path.empty()) return geom;
    auto measures = std::make_shared<TextPathMeasures>();
    double total = 0;
    for (gfx::ContourMeasure& m : path_contours(path)) {
        const double len = m.length();
        measures->entries.push_back({std::move(m), total});
        total += len;
    }
    if (!measures->entries.empty() && std::isfinite(total) && total > 0) {
        geom.contours = std::move(measures);
        geom.total_length = total;
        return geom;
    }
    total = 0;
    for (const std::vector<Point>& line : path.flatten(tolerance > 0 ? tolerance : 0.05)) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            const double dx = line[i].x - line[i - 1].x, dy = line[i].y - line[i - 1].y;
            const double len = std::hypot(dx, dy);
            if (!(len > 0) || !std::isfinite(len)) continue;
            geom.segments.push_back({line[i - 1].x, line[i - 1].y, dx, dy, len, total});
            total += len;
        }
    }
    if (!std::isfinite(total)) {
        geom.segments.clear();
        total = 0;
    }
    geom.total_length = total;
    return geom;
}

bool TextPathGeom::point_at(double d, double& x, double& y, double& angle) const {
    if (!(total_length > 0) || !std::isfinite(d) || d < 0 || d > total_length) return false;
    if (contours) {
        const auto& entries = contours->entries;
        if (entries.empty()) return false;
        auto it = std::upper_bound(
            entries.begin(), entries.end(), d,
            [](double v, const TextPathMeasures::Entry& e) { return v < e.start; });
        const TextPathMeasures::Entry& e = it == entries.begin() ? entries.front() : *(it - 1);
        double tx = 0, ty = 0;
        if (!e.measure.position_tangent(std::min(e.measure.length(), d - e.start), x, y, tx, ty))
            return false;
        angle = std::atan2(ty, tx);
        return true;
    }
    if (segments.empty()) return false;
    auto it = std::upper_bound(segments.begin(), segments.end(), d,
                               [](double v, const Segment& s) { return v < s.start; });
    const Segment& s = it == segments.begin() ? segments.front() : *(it - 1);
    const double t = std::clamp((d - s.start) / s.length, 0.0, 1.0);
    x = s.x + t * s.dx;
    y = s.y + t * s.dy;
    angle = std::atan2(s.dy, s.dx);
    return true;
}

bool TextPathGeom::nearest_distance(double px, double py, double& distance, double& x, double& y,
                                    double& angle) const {
    if (!(total_length > 0)) return false;
    const auto far = [&](double d) {
        double sx = 0, sy = 0, a = 0;
        if (!point_at(std::clamp(d, 0.0, total_length), sx, sy, a)) return kInfinity;
        return std::hypot(sx - px, sy - py);
    };
    const int n = int(std::clamp(std::ceil(total_length), 64.0, 4000.0));
    const double step = total_length / n;
    double best = -1, best_far = kInfinity;
    for (int k = 0; k <= n; ++k) {
        const double d = std::min(k * step, total_length);
        const double f = far(d);
        if (f < best_far) {
            best_far = f;
            best = d;
        }
    }
    if (best < 0) return false;
    double lo = std::max(best - step, 0.0), hi = std::min(best + step, total_length);
    for (int round = 0; round < 60 && hi - lo > 1e-4; ++round) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (!(far(m1) > far(m2)))
            hi = m2;
        else
            lo = m1;
    }
    const double mid = (lo + hi) / 2;
    if (!point_at(mid, x, y, angle)) return false;
    distance = mid;
    return true;
}

TextPathGeom text_path_geom(const Node& element) {
    Path path = shape_path(element);
    if (path.empty()) return {};
    const Mat3 m = local_transform(element);
    if (!m.is_identity()) path.transform(m, 0.05);
    return TextPathGeom::from_path(path, 0.05);
}

double parse_text_path_length(const std::string& text, double path_length, bool& ok) {
    ok = false;
    const std::size_t b = text.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return 0;
    const std::size_t e = text.find_last_not_of(" \t\r\n");
    const std::string t = text.substr(b, e - b + 1);
    double v = 0;
    const std::size_t used = read_leading_number(t, v);
    if (used == 0 || !std::isfinite(v)) return 0;
    std::string unit;
    for (std::size_t i = used; i < t.size(); ++i) {
        const char c = t[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
        unit += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    ok = true;
    if (unit == "%") return v * path_length * 0.01;
    if (unit == "pt") return v * 96.0 / 72.0;
    if (unit == "pc") return v * 16.0;
    if (unit == "mm") return v * 96.0 / 25.4;
    if (unit == "cm") return v * 96.0 / 2.54;
    if (unit == "in") return v * 96.0;
    return v;
}

TextPathOpts TextPathOpts::parse(const Node& tp, double path_length, int anchor) {
    TextPathOpts o;
    o.anchor = anchor;
    bool ok = false;
    double v = parse_text_path_length(tp.attr("startOffset"), path_length, ok);
    if (ok) o.start_offset = v;
    v = parse_text_path_length(tp.attr("data-ovra-tp-end"), path_length, ok);
    if (ok && v >= 0) o.end_offset = v;
    const auto opt = [&](const char* name) { return trim_lower(tp.attr(name)); };
    const std::string a = opt("data-ovra-tp-align"), d = opt("dominant-baseline");
    if (a == "ascender" || d == "text-before-edge" || d == "hanging")
        o.align = 1;
    else if (a == "descender" || d == "text-after-edge" || d == "ideographic")
        o.align = 2;
    else if (a == "center" || d == "central" || d == "middle")
        o.align = 3;
    o.reverse_side = opt("side") == "right" || opt("data-ovra-tp-flip") == "1";
    const std::string dir = opt("data-ovra-tp-dir");
    if (dir == "back")
        o.ranged = o.backward = true;
    else if (dir == "fwd")
        o.ranged = true;
    o.wrap = opt("data-ovra-tp-wrap") == "1";
    const std::string j = opt("data-ovra-tp-justify");
    o.justify = (j == "center" || j == "centre") ? 1 : (j == "right" || j == "end") ? 2 : 0;
    const std::string fx = opt("data-ovra-tp-effect");
    o.effect = fx == "skew"                                ? 1
               : (fx == "ribbon" || fx == "3d")            ? 2
               : (fx == "stairstep" || fx == "stair-step") ? 3
               : fx == "gravity"                           ? 4
                                                           : 0;
    o.flipped = opt("data-ovra-tp-flipped") == "1";
    return o;
}

double TextPathOpts::path_distance(double p, double start, double offset) const {
    double d = reverse_side ? p - start - offset : backward ? start - offset : start + offset;
    if (ranged && wrap && p > 0) d = wrap_into(d, p);
    return d;
}

double TextPathOpts::effective_start(double p) const {
    if (ranged && !wrap && end_offset >= 0) {
        const double room = backward ? start_offset - end_offset : end_offset - start_offset;
        if (room <= 0) return backward ? p : 0;
    }
    return start_offset;
}

double TextPathOpts::available_length(double p) const {
    if (end_offset < 0) return kInfinity;
    double l = backward ? start_offset - end_offset : end_offset - start_offset;
    if (ranged) {
        if (wrap && p > 0)
            l = wrap_into(l, p);
        else if (!wrap && l <= 0)
            return kInfinity;
    }
    return l;
}

double TextPathOpts::justify_shift(double available, double text_length) const {
    if (!ranged || justify == 0 || !std::isfinite(available) || !(available > text_length))
        return 0;
    const double slack = available - text_length;
    return justify == 1 ? slack / 2 : slack;
}

}  // namespace svgscene
