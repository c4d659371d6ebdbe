// Throughput of the geometry hot paths: reading path data, bounding and flattening a long path,
// and preparing a large SVG source with many style rules.

#include <benchmark/benchmark.h>

#include <string>

#include "svgscene/geometry/path_data.h"
#include "svgscene/geometry/svg_source_prepare.h"

namespace {

// A path of `segments` segments mixing lines, cubics, quadratics and arcs.
std::string long_path_data(int segments) {
    std::string d = "M0 0";
    d.reserve(static_cast<std::size_t>(segments) * 24);
    for (int i = 0; i < segments; ++i) {
        const int x = i % 1000, y = (i / 1000) % 1000;
        switch (i % 4) {
            case 0: d += " L" + std::to_string(x) + "," + std::to_string(y); break;
            case 1: d += " C" + std::to_string(x) + " 5 " + std::to_string(x + 3) + " -5 " +
                         std::to_string(x + 6) + " " + std::to_string(y); break;
            case 2: d += " q2.5 7.25 5.5 -1e1"; break;
            default: d += " a6 4 30 0 1 " + std::to_string(x % 7 + 1) + " 3"; break;
        }
    }
    return d;
}

void BM_ParsePathData(benchmark::State& state) {
    const std::string d = long_path_data(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(svgscene::parse_path_data(d));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * d.size()));
}
BENCHMARK(BM_ParsePathData)->Arg(100000);

void BM_PathBounds(benchmark::State& state) {
    const svgscene::Path p = svgscene::parse_path_data(long_path_data(100000));
    for (auto _ : state) benchmark::DoNotOptimize(p.bounds());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * p.segments.size()));
}
BENCHMARK(BM_PathBounds);

void BM_PathFlatten(benchmark::State& state) {
    const svgscene::Path p = svgscene::parse_path_data(long_path_data(100000));
    for (auto _ : state) benchmark::DoNotOptimize(p.flatten(0.25));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * p.segments.size()));
}
BENCHMARK(BM_PathFlatten);

// About 5 MB of markup styled by about 1,000 class and id rules.
std::string large_svg() {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\"><style><![CDATA[\n";
    for (int i = 0; i < 1000; ++i) {
        if (i % 3 == 0) s += "#e" + std::to_string(i * 37) + " { stroke: blue }\n";
        else s += "rect.c" + std::to_string(i) + ", .k" + std::to_string(i) + " { fill: #" +
                  std::to_string(100000 + i) + "; stroke-width: 2 }\n";
    }
    s += "]]></style>\n";
    for (int i = 0; s.size() < 5u << 20; ++i)
        s += "<rect id=\"e" + std::to_string(i) + "\" class=\"c" + std::to_string(i % 1000) +
             " k" + std::to_string(i % 700) + "\" x=\"" + std::to_string(i % 500) +
             "\" y=\"10\" width=\"20\" height=\"20\"/>\n";
    s += "</svg>\n";
    return s;
}

void BM_PrepareSvgSource(benchmark::State& state) {
    const std::string src = large_svg();
    for (auto _ : state) benchmark::DoNotOptimize(svgscene::prepare_svg_source(src));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}
BENCHMARK(BM_PrepareSvgSource)->Unit(benchmark::kMillisecond);

}  // namespace
