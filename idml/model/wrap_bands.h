#pragma once
// Text-wrap regions as horizontal bands in spread coordinates (y down), each band with the
// sorted, disjoint spans that text on its heights must avoid; and the conversions that make
// bands from a raster mask, from closed polylines (with a round offset and the inverse form) and
// from IDML and Photoshop Bézier paths. Pure computation on values.

#include <cstdint>
#include <functional>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/photoshop_paths.h"
#include "svgscene/geometry/geometry_types.h"

namespace idml {

struct WrapSpan {
    double left = 0;
    double right = 0;
};

struct WrapBand {
    double top = 0;
    double bottom = 0;
    std::vector<WrapSpan> spans;
};

// A covered-cell test over a grid of `cols` × `rows` cells.
struct WrapMask {
    int cols = 0;
    int rows = 0;
    std::function<bool(int, int)> opaque;
};

// Read as closed: the last point joins the first.
using WrapPolyline = std::vector<PathCoord>;
using WrapPolylines = std::vector<WrapPolyline>;

// A non-horizontal side of a polyline, oriented downwards.
struct WrapEdge {
    double x_top = 0, y_top = 0, x_bottom = 0, y_bottom = 0;
};

struct WrapEdges {
    std::vector<WrapEdge> edges;
    double y_min = 0;
    double y_max = 0;
};

struct CapsuleSpan {
    bool hit = false;
    double lo = 1e300;
    double hi = -1e300;
};

[[nodiscard]] std::vector<WrapBand> bands_from_mask(const WrapMask& mask, const Rect& rect,
                                                    bool include_inside_edges,
                                                    std::uint64_t max_bands);
[[nodiscard]] std::vector<WrapBand> bands_from_polygons(const WrapPolylines& polylines,
                                                        double offset, bool inverse,
                                                        bool include_inside_edges, double step);
[[nodiscard]] WrapPolylines flatten_wrap_path(const PathGeometry& path, const Mat2x3& m, int steps);
[[nodiscard]] WrapPolylines flatten_psd_path(const PsdPath& path, const Rect& bounds,
                                             const svgscene::Mat3& m, int steps);

// Merges the band into the last one when they meet and carry exactly the same spans.
void append_band(std::vector<WrapBand>& bands, WrapBand band);
void normalize_spans(std::vector<WrapSpan>& spans);
// Even-odd spans of the edges on the line at height y, appended to `out`.
void scanline_spans(const std::vector<WrapEdge>& edges, double y, std::vector<WrapSpan>& out);
[[nodiscard]] WrapEdges collect_wrap_edges(const WrapPolylines& polylines);
// The x range of the segment a–b widened by `radius`, on one line or over a height range.
[[nodiscard]] CapsuleSpan capsule_span_at(PathCoord a, PathCoord b, double radius, double y);
[[nodiscard]] CapsuleSpan capsule_span_in_band(PathCoord a, PathCoord b, double radius, double y0,
                                               double y1);

// Same number of spans with exactly equal ends.
[[nodiscard]] bool same_spans(const std::vector<WrapSpan>& a, const std::vector<WrapSpan>& b);

}  // namespace idml
