#pragma once
// Samplers of a path by distance: its length and the point a distance along it. Brushes re-lay
// their stamps along an edited spine with them; text on a path measures its contours the same
// way (path_contours).

#include <memory>
#include <string>
#include <vector>

#include "gfx/contour_measure.h"
#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

class ArcSampler {
public:
    virtual ~ArcSampler() = default;
    [[nodiscard]] virtual double length() const = 0;
    [[nodiscard]] virtual Point point_at(double distance) const = 0;
};

// Contours of positive, finite length, each with the distance of its start from the path start.
class ContourSampler final : public ArcSampler {
public:
    struct Entry {
        gfx::ContourMeasure measure;
        double start = 0;
    };
    explicit ContourSampler(std::vector<Entry> entries, double total)
        : entries_(std::move(entries)), total_(total) {}
    [[nodiscard]] double length() const override { return total_; }
    // (0, 0) without contours; the first contour's start for d <= 0; the last contour whose
    // start is not past d otherwise, clamped to its end.
    [[nodiscard]] Point point_at(double distance) const override;

private:
    std::vector<Entry> entries_;
    double total_ = 0;
};

// Straight segments between consecutive points.
class PolylineSampler final : public ArcSampler {
public:
    explicit PolylineSampler(std::vector<Point> points);
    [[nodiscard]] double length() const override { return total_; }
    [[nodiscard]] Point point_at(double distance) const override;

private:
    std::vector<Point> points_;
    std::vector<double> running_;  // running length at each point
    double total_ = 0;
};

// The contours of a path as measures (move starts a contour; close marks it closed), curves
// and arcs kept as cubics accurate to `tolerance`. Contours of zero length are dropped.
[[nodiscard]] std::vector<gfx::ContourMeasure> path_contours(const Path& path,
                                                             double tolerance = 1e-9);

// Null when the data is empty, has no segments, or nothing in it has length. Curved paths give
// a ContourSampler, straight ones a PolylineSampler over their points (a repeated point once).
[[nodiscard]] std::unique_ptr<ArcSampler> make_contour_sampler(const std::string& path_data);

}  // namespace svgscene
