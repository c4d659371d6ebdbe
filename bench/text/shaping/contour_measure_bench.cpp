// Building contour measures over a curved path and sampling them by distance.
#include <benchmark/benchmark.h>

#include "svgscene/geometry/path_data.h"
#include "text/shaping/arc_sampler.h"

namespace {

const char* kSpine =
    "M0 0 C50 -80 150 80 200 0 S350 -80 400 0 A120 60 20 0 1 600 100 Q700 200 800 100";

void BM_BuildSampler(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(svgscene::make_contour_sampler(kSpine));
}
BENCHMARK(BM_BuildSampler);

void BM_SampleByDistance(benchmark::State& state) {
    const auto sampler = svgscene::make_contour_sampler(kSpine);
    const double step = sampler->length() / 997;
    double d = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampler->point_at(d));
        d += step;
        if (d > sampler->length()) d = 0;
    }
}
BENCHMARK(BM_SampleByDistance);

}  // namespace
