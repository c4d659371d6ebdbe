// Wrap contour speed: a flattened Bézier ellipse (the shape a contour wrap meets most) turned
// into bands plain, with a round offset and inverse; round offsets of a raster band list; and
// the flattening of the path itself.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "idml/model/wrap_bands.h"
#include "idml/model/wrap_offsets.h"

namespace {

// An ellipse of four cubic segments, 300 × 200 points, as IDML writes an oval's path.
idml::PathGeometry ellipse() {
    const double k = 0.5522847498, rx = 150, ry = 100, cx = 200, cy = 150;
    auto pt = [](double x, double y, double lx, double ly, double rx2, double ry2) {
        idml::PathPoint p;
        p.anchor = {x, y};
        p.left = {lx, ly};
        p.right = {rx2, ry2};
        return p;
    };
    idml::PathGeometry g;
    g.subpaths.push_back({pt(cx, cy - ry, cx - k * rx, cy - ry, cx + k * rx, cy - ry),
                          pt(cx + rx, cy, cx + rx, cy - k * ry, cx + rx, cy + k * ry),
                          pt(cx, cy + ry, cx + k * rx, cy + ry, cx - k * rx, cy + ry),
                          pt(cx - rx, cy, cx - rx, cy + k * ry, cx - rx, cy - k * ry)});
    g.open.push_back(false);
    g.subpath_nodes.push_back(0);
    return g;
}

const idml::WrapPolylines& ellipse_lines() {
    static const idml::WrapPolylines lines = idml::flatten_wrap_path(ellipse(), idml::Mat2x3{}, 24);
    return lines;
}

void BM_FlattenEllipse(benchmark::State& state) {
    const idml::PathGeometry g = ellipse();
    for (auto _ : state) benchmark::DoNotOptimize(idml::flatten_wrap_path(g, idml::Mat2x3{}, 24));
}
BENCHMARK(BM_FlattenEllipse);

void BM_EllipseBands(benchmark::State& state) {
    const double offset = static_cast<double>(state.range(0));
    const bool inverse = state.range(1) != 0;
    std::size_t bands = 0;
    for (auto _ : state) {
        const auto out = idml::bands_from_polygons(ellipse_lines(), offset, inverse, false, 0.25);
        bands = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bands"] = static_cast<double>(bands);
}
BENCHMARK(BM_EllipseBands)->Args({0, 0})->Args({6, 0})->Args({6, 1});

// A raster contour of 256 rows, one band each, with a varying span (a disc).
std::vector<idml::WrapBand> disc_rows() {
    std::vector<idml::WrapBand> rows;
    for (int r = 0; r < 256; ++r) {
        const double y = r - 127.5, h = std::sqrt(std::max(128.0 * 128.0 - y * y, 1.0));
        rows.push_back({static_cast<double>(r), r + 1.0, {{128 - h, 128 + h}}});
    }
    return rows;
}

void BM_DilateRaster(benchmark::State& state) {
    const auto rows = disc_rows();
    for (auto _ : state) benchmark::DoNotOptimize(idml::dilate_bands(rows, 6).data());
}
BENCHMARK(BM_DilateRaster);

void BM_ErodeRaster(benchmark::State& state) {
    const auto rows = disc_rows();
    for (auto _ : state) benchmark::DoNotOptimize(idml::erode_bands(rows, 6).data());
}
BENCHMARK(BM_ErodeRaster);

}  // namespace
