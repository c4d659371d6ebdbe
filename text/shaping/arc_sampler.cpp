// Path samplers over contour measures and polylines.
#include "text/shaping/arc_sampler.h"

#include <algorithm>
#include <cmath>

#include "svgscene/geometry/path_data.h"

namespace svgscene {
namespace {

gfx::CubicSegment segment_of(const Cubic& k) {
    return {k.p0.x, k.p0.y, k.c1.x, k.c1.y, k.c2.x, k.c2.y, k.p3.x, k.p3.y};
}

}  // namespace

std::vector<gfx::ContourMeasure> path_contours(const Path& path, double tolerance) {
    std::vector<gfx::ContourMeasure> out;
    // One sub-path per move; the scene's cubic conversion does the curves and arcs.
    Path sub;
    bool closed = false;
    auto finish = [&] {
        if (!sub.segments.empty()) {
            std::vector<gfx::CubicSegment> segments;
            for (const Cubic& k : sub.to_cubics(tolerance)) segments.push_back(segment_of(k));
            gfx::ContourMeasure m(std::move(segments), closed);
            if (!m.empty() && m.length() > 0 && std::isfinite(m.length()))
                out.push_back(std::move(m));
        }
        sub.segments.clear();
        closed = false;
    };
    Point current, start;
    for (const Segment& s : path.segments) {
        if (s.kind == SegmentKind::move) {
            finish();
            current = start = s.p1;
            sub.segments.push_back(s);
            continue;
        }
        if (closed) {
            // Drawing on after a close starts a new contour at the closed contour's start.
            finish();
            Segment m;
            m.p1 = start;
            sub.segments.push_back(m);
        }
        if (sub.segments.empty()) {
            Segment m;
            m.p1 = current;
            sub.segments.push_back(m);
        }
        sub.segments.push_back(s);
        if (s.kind == SegmentKind::close) {
            closed = true;
            current = start;
        } else {
            current = s.end_point();
        }
    }
    finish();
    return out;
}

Point ContourSampler::point_at(double distance) const {
    Point p;
    if (entries_.empty()) return p;
    const Entry* entry = &entries_.front();
    double local = 0;
    if (distance > 0) {
        for (const Entry& e : entries_)
            if (e.start <= distance) entry = &e;
        local = std::min(entry->measure.length(), distance - entry->start);
    }
    double x = 0, y = 0, tx = 0, ty = 0;
    if (!entry->measure.position_tangent(local, x, y, tx, ty)) return p;
    // Single precision, as the positions of the canvas's stamps are kept.
    return {double(float(x)), double(float(y))};
}

PolylineSampler::PolylineSampler(std::vector<Point> points) : points_(std::move(points)) {
    running_.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i) {
        if (i > 0) total_ += distance(points_[i - 1], points_[i]);
        running_.push_back(total_);
    }
}

Point PolylineSampler::point_at(double d) const {
    if (points_.empty()) return {};
    if (!(d > 0) || points_.size() == 1) return points_.front();
    if (d >= total_) return points_.back();
    const auto it = std::lower_bound(running_.begin(), running_.end(), d);
    const std::size_t i = std::size_t(it - running_.begin());  // 1 <= i < size
    const double seg = running_[i] - running_[i - 1];
    const double f = seg > 0 ? (d - running_[i - 1]) / seg : 0;
    const Point a = points_[i - 1], b = points_[i];
    return {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

std::unique_ptr<ArcSampler> make_contour_sampler(const std::string& path_data) {
    if (path_data.empty()) return nullptr;
    const Path path = parse_path_data(path_data);
    if (path.segments.empty()) return nullptr;
    const bool curved =
        std::any_of(path.segments.begin(), path.segments.end(), [](const Segment& s) {
            return s.kind == SegmentKind::quadratic || s.kind == SegmentKind::cubic ||
                   s.kind == SegmentKind::arc;
        });
    if (curved) {
        std::vector<ContourSampler::Entry> entries;
        double total = 0;
        for (gfx::ContourMeasure& m : path_contours(path)) {
            const double len = m.length();
            entries.push_back({std::move(m), total});
            total += len;
        }
        if (!std::isfinite(total)) {
            entries.clear();
            total = 0;
        }
        if (!(total > 0)) return nullptr;
        return std::make_unique<ContourSampler>(std::move(entries), total);
    }
    std::vector<Point> points;
    for (const std::vector<Point>& line : path.flatten(0.25))
        for (const Point& p : line)
            if (points.empty() || points.back().x != p.x || points.back().y != p.y)
                points.push_back(p);
    if (points.size() < 2) return nullptr;
    return std::make_unique<PolylineSampler>(std::move(points));
}

}  // namespace svgscene
