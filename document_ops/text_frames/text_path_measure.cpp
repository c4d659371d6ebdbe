#include "document_ops/text_frames/text_path_measure.h"

#include <cmath>

namespace idml {

namespace {

bool on(const PathCoord& p, const PathCoord& q) { return p.x == q.x && p.y == q.y; }

}  // namespace

TextPathMeasure measure_text_path(const PathGeometry& geometry) {
    TextPathMeasure result;
    double total = 0;
    for (std::size_t s = 0; s < geometry.subpaths.size(); ++s) {
        const std::vector<PathPoint>& pts = geometry.subpaths[s];
        if (pts.size() < 2) continue;
        result.ok = true;
        const bool open = s >= geometry.open.size() || geometry.open[s];
        const std::size_t n = pts.size();
        for (std::size_t i = 0; i < (open ? n - 1 : n); ++i) {
            const PathPoint& a = pts[i];
            const PathPoint& b = pts[(i + 1) % n];
            if (on(a.left, a.anchor) && on(a.right, a.anchor) && on(b.left, b.anchor) && on(b.right, b.anchor)) {
                total += std::hypot(b.anchor.x - a.anchor.x, b.anchor.y - a.anchor.y);
                continue;
            }
            PathCoord prev = a.anchor;
            for (int m = 1; m <= 24; ++m) {
                const double t = m / 24.0, u = 1 - t;
                const PathCoord p{u * u * u * a.anchor.x + 3 * u * u * t * a.right.x + 3 * u * t * t * b.left.x + t * t * t * b.anchor.x,
                                  u * u * u * a.anchor.y + 3 * u * u * t * a.right.y + 3 * u * t * t * b.left.y + t * t * t * b.anchor.y};
                total += std::hypot(p.x - prev.x, p.y - prev.y);
                prev = p;
            }
        }
    }
    if (!result.ok) {
        result.message = "This shape has no path to run type along.";
        return result;
    }
    result.length = total;
    return result;
}

}  // namespace idml
