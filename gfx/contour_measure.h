#pragma once
// Arc length along one contour of cubic segments: its length, the position and unit tangent at a
// distance, and a flattening into points. Lines enter as straight cubics. Text on a path and the
// path samplers measure with it.

#include <cstddef>
#include <vector>

namespace gfx {

struct CubicSegment {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
};

class ContourMeasure {
public:
    // Segments of zero length (all four points equal) are dropped; `closed` says whether the
    // contour ends where it started because the path closed it.
    ContourMeasure(std::vector<CubicSegment> segments, bool closed);

    [[nodiscard]] double length() const { return total_; }
    [[nodiscard]] bool closed() const { return closed_; }
    [[nodiscard]] bool empty() const { return segments_.empty(); }
    // Position and unit tangent at a distance clamped to [0, length]; false for an empty
    // contour (outputs untouched). The tangent of a cusp falls back to the chord around it.
    bool position_tangent(double distance, double& x, double& y, double& tx, double& ty) const;
    // Points no further than `tolerance` from the curve, first and last included.
    [[nodiscard]] std::vector<double> flatten(double tolerance) const;  // x, y pairs

private:
    struct Piece {
        std::size_t segment = 0;
        double t0 = 0, t1 = 0;
        double start = 0;  // distance of t0 from the contour start
        double length = 0;
    };
    void point_at(std::size_t segment, double t, double& x, double& y) const;
    void derivative_at(std::size_t segment, double t, double& dx, double& dy) const;
    double length_between(std::size_t segment, double t0, double t1) const;

    std::vector<CubicSegment> segments_;
    std::vector<Piece> pieces_;  // increasing `start`
    double total_ = 0;
    bool closed_ = false;
};

}  // namespace gfx
