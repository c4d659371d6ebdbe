// Laying out the tab segments of 20,000 table-like lines (left, character, centre and right
// stops with leaders, some stops left of the pen) with the font-free width estimate as the
// range measure, as the composers do for every line that holds tabs.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "text/composer/tab_segments.h"
#include "text/story/width_estimate.h"

namespace {

struct Lines {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
};

const Lines& lines() {
    static const Lines l = [] {
        const char* words[] = {"Item", "Longer entry", "x", "Total", "Subtotal of all"};
        const char* numbers[] = {"1,5", "12,50", "125", "1234,567", ""};
        std::mt19937 rng(113);
        Lines out;
        for (int i = 0; i < 20000; ++i) {
            const std::size_t start = out.text.size();
            out.text += words[rng() % 5];
            out.text += '\t';
            out.text += numbers[rng() % 5];
            out.text += '\t';
            out.text += words[rng() % 5];
            out.text += '\t';
            out.text += numbers[rng() % 5];
            out.ranges.emplace_back(start, out.text.size());
            out.text += '\n';
        }
        return out;
    }();
    return l;
}

void BM_TabSegments(benchmark::State& state) {
    const Lines& l = lines();
    svgscene::ParaSetup setup;
    setup.tab_stops = {{60, 3, ",", "."}, {150, 1, ".", ""}, {260, 2, ".", "."}};
    setup.tab_interval = 36;
    svgscene::AreaFont font;
    font.size = 10;
    const svgscene::AreaMeasureFn measure = idml::proxy::estimate_area_measure();
    const svgscene::RangeWidthFn width = [&](std::size_t i, std::size_t j) {
        return measure(l.text.substr(i, j - i), font);
    };
    std::size_t segments = 0;
    for (auto _ : state) {
        segments = 0;
        for (const auto& [s, e] : l.ranges) {
            double end_x = 0;
            segments += svgscene::layout_tab_segments(l.text, s, e, setup, 0, 0, 400, width,
                                                      &end_x, nullptr)
                            .size();
        }
        benchmark::DoNotOptimize(segments);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * l.ranges.size()));
}
BENCHMARK(BM_TabSegments)->Unit(benchmark::kMillisecond);

}  // namespace
