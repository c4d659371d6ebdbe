#include "text/composer/tab_stop_finder.h"

#include <cmath>
#include <cstddef>

namespace svgscene {

namespace {

constexpr double kEpsilon = 1e-6;
constexpr int kMaxDefaultSteps = 4096;

AreaTabStop left_stop_at(double x) {
    AreaTabStop stop;
    stop.position = x;
    return stop;  // left, ".", no leader
}

}  // namespace

bool next_tab_stop(const ParaSetup& setup, double origin, double pen, AreaTabStop& stop) {
    const double indent = origin + setup.indent_left;
    const double p = pen + kEpsilon;
    for (const AreaTabStop& explicit_stop : setup.tab_stops) {
        const double s = origin + explicit_stop.position;
        if (!(s > p)) continue;
        // The indent acts as a stop of its own when it lies between the pen and this stop.
        if (indent > p && indent < s - kEpsilon) break;
        stop = explicit_stop;
        stop.position = s;
        return true;
    }
    if (indent > p) {
        stop = left_stop_at(indent);
        return true;
    }
    const double t = setup.tab_interval;
    if (!(t > kEpsilon)) return false;
    double g = (std::floor((pen - origin) / t) + 1) * t + origin;
    for (int i = 0; i < kMaxDefaultSteps && g <= p; ++i) g += t;
    stop = left_stop_at(g);
    return true;
}

std::vector<std::pair<double, double>> free_spans(const std::vector<AreaWrapRect>& obstacles,
                                                  double top, double bottom, double from,
                                                  double to, TouchCounts touching) {
    std::vector<std::pair<double, double>> spans;
    if (from < to) spans.emplace_back(from, to);
    for (const AreaWrapRect& o : obstacles) {
        if (spans.empty()) break;
        if (!(o.width > 0) || !(o.height > 0)) continue;
        const double o_bottom = o.y + o.height;
        const bool apart = touching == TouchCounts::yes ? (bottom < o.y || top > o_bottom)
                                                        : (bottom <= o.y || top >= o_bottom);
        if (apart) continue;
        const double left = o.x;
        const double right = o.x + o.width;
        // Subtract in place: only the result list allocates.
        for (std::size_t i = 0; i < spans.size();) {
            const auto [a, b] = spans[i];
            if (right <= a || left >= b) {
                ++i;
                continue;
            }
            const bool keep_left = left > a;
            const bool keep_right = right < b;
            if (keep_left && keep_right) {
                spans[i].second = left;
                spans.insert(spans.begin() + static_cast<std::ptrdiff_t>(i) + 1, {right, b});
                i += 2;
            } else if (keep_left) {
                spans[i++].second = left;
            } else if (keep_right) {
                spans[i++].first = right;
            } else {
                spans.erase(spans.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
    }
    return spans;
}

}  // namespace svgscene
