// Offsets of wrap bands. A round offset is taken strip by strip between break heights: each
// strip gathers the bands within the radius of it, widened (or narrowed) by the circle's half
// chord at their distance; both walks keep a start index that only moves forward.
#include "idml/model/wrap_offsets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace idml {
namespace {

double positive_or_zero(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// The half chord of a circle of radius r at distance d from its centre, written so that a huge
// radius does not overflow its square.
double half_chord(double r, double d) {
    const double q = d / r;
    return r * std::sqrt(std::max(1 - q * q, 0.0));
}

// Appends a strip, extending the last band when it meets it with exactly the same spans; the
// spans are copied only when a new band starts, so a caller can reuse its scratch list.
void append_strip(std::vector<WrapBand>& out, double top, double bottom,
                  const std::vector<WrapSpan>& spans) {
    if (!out.empty() && std::fabs(out.back().bottom - top) <= 1e-9 &&
        same_spans(out.back().spans, spans)) {
        out.back().bottom = bottom;
        return;
    }
    out.push_back({top, bottom, spans});
}

}  // namespace

std::vector<WrapBand> outset_bands(const std::vector<WrapBand>& bands, double top, double left,
                                   double bottom, double right) {
    top = positive_or_zero(top), left = positive_or_zero(left);
    bottom = positive_or_zero(bottom), right = positive_or_zero(right);
    if (top == 0 && left == 0 && bottom == 0 && right == 0) return bands;
    std::vector<WrapBand> grown = bands;
    std::vector<double> heights;
    for (WrapBand& band : grown) {
        for (WrapSpan& s : band.spans) s = {s.left - left, s.right + right};
        normalize_spans(band.spans);
        band.top -= top;
        band.bottom += bottom;
        heights.push_back(band.top);
        heights.push_back(band.bottom);
    }
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    std::vector<WrapBand> out;
    for (std::size_t i = 0; i + 1 < heights.size(); ++i) {
        const double h = heights[i], l = heights[i + 1];
        std::vector<WrapSpan> spans;
        for (const WrapBand& band : grown)
            if (band.top < l && band.bottom > h)
                spans.insert(spans.end(), band.spans.begin(), band.spans.end());
        normalize_spans(spans);
        if (spans.empty()) continue;
        if (!out.empty() && out.back().bottom == h && same_spans(out.back().spans, spans))
            out.back().bottom = l;
        else
            out.push_back({h, l, std::move(spans)});
    }
    return out;
}

std::vector<double> round_offset_breaks(const std::vector<WrapBand>& bands, double radius) {
    // Clamped while still a double: a radius read from a file may be any size.
    double steps = std::ceil(4 * radius);
    if (!(steps >= 5)) steps = 4;
    const int k = static_cast<int>(std::min(steps, 64.0));
    std::vector<double> heights;
    heights.reserve(bands.size() * (2 * k + 4));
    for (const WrapBand& band : bands) {
        heights.push_back(band.top);
        heights.push_back(band.bottom);
        for (int i = 0; i <= k; ++i) {
            const double g = half_chord(radius, i * radius / k);
            heights.push_back(band.top - g);
            heights.push_back(band.bottom + g);
        }
    }
    std::sort(heights.begin(), heights.end());
    std::vector<double> kept;
    for (const double h : heights)
        if (kept.empty() || std::fabs(h - kept.back()) > 1e-6) kept.push_back(h);
    return kept;
}

std::vector<WrapBand> dilate_bands(const std::vector<WrapBand>& bands, double radius) {
    if (bands.empty() || !(radius > 0) || !std::isfinite(radius)) return bands;
    const std::vector<double> breaks = round_offset_breaks(bands, radius);
    std::vector<WrapBand> out;
    std::size_t start = 0;
    std::vector<WrapSpan> spans;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double e = breaks[i], d = breaks[i + 1];
        while (start < bands.size() && bands[start].bottom < e - radius) ++start;
        spans.clear();
        for (std::size_t j = start; j < bands.size() && bands[j].top <= d + radius; ++j) {
            const WrapBand& band = bands[j];
            const double dy = std::max({0.0, band.top - d, e - band.bottom});
            if (dy > radius) continue;
            const double u = half_chord(radius, dy);
            for (const WrapSpan& s : band.spans) spans.push_back({s.left - u, s.right + u});
        }
        normalize_spans(spans);
        if (!spans.empty()) append_strip(out, e, d, spans);
    }
    return out;
}

std::vector<WrapBand> erode_bands(const std::vector<WrapBand>& bands, double radius) {
    if (bands.empty() || !(radius > 0) || !std::isfinite(radius)) return bands;
    const std::vector<double> breaks = round_offset_breaks(bands, radius);
    std::vector<WrapBand> out;
    std::size_t start = 0;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<WrapSpan> one(1);
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double c = breaks[i], b = breaks[i + 1];
        double front = c - radius;
        while (start < bands.size() && bands[start].bottom < front) ++start;
        double lo = -kInf, hi = kInf;
        bool contributed = false, gap = false;
        for (std::size_t j = start; j < bands.size() && bands[j].top <= b + radius; ++j) {
            const WrapBand& band = bands[j];
            if (band.spans.empty()) continue;
            if (band.bottom > front) {
                if (band.top > front + 1e-9) {
                    gap = true;
                    break;
                }
                front = band.bottom;
            }
            const double dy = std::max({0.0, band.top - b, c - band.bottom});
            if (dy > radius) continue;
            const double u = half_chord(radius, dy);
            lo = std::max(lo, band.spans.front().left + u);
            hi = std::min(hi, band.spans.back().right - u);
            contributed = true;
        }
        if (gap || !contributed || front < b + radius - 1e-9 || !(hi > lo)) continue;
        one[0] = {lo, hi};
        append_strip(out, c, b, one);
    }
    return out;
}

std::vector<WrapBand> clip_bands(const std::vector<WrapBand>& bands, const Rect& rect) {
    if (!(rect.width > 0) || !(rect.height > 0)) return bands;
    std::vector<WrapBand> out;
    for (const WrapBand& band : bands) {
        WrapBand cut{std::max(band.top, rect.y), std::min(band.bottom, rect.y + rect.height), {}};
        if (!(cut.bottom > cut.top)) continue;
        for (const WrapSpan& s : band.spans) {
            const WrapSpan c{std::max(s.left, rect.x), std::min(s.right, rect.x + rect.width)};
            if (c.right > c.left) cut.spans.push_back(c);
        }
        if (!cut.spans.empty()) out.push_back(std::move(cut));
    }
    return out;
}

Rect band_bounds(const std::vector<WrapBand>& bands) {
    Rect r;
    for (const WrapBand& band : bands) {
        if (band.spans.empty()) continue;
        r = rect_union(r, {band.spans.front().left, band.top,
                           band.spans.back().right - band.spans.front().left,
                           band.bottom - band.top});
    }
    return r;
}

}  // namespace idml
