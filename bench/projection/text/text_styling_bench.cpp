// The styling writers run once per run of every projected line: the run's style and annotation
// deltas against a base for 10,000 runs of mixed formatting (a third like the base, the others
// bold, coloured, tracked, superscript or underlined), and the base's presentation attributes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "projection/text/text_styling.h"

namespace {

using idml::proxy::ResolvedTextAttrs;

const std::vector<ResolvedTextAttrs>& mixed_runs() {
    static const std::vector<ResolvedTextAttrs> runs = [] {
        std::vector<ResolvedTextAttrs> v(10000);
        for (std::size_t i = 0; i < v.size(); ++i) {
            ResolvedTextAttrs& r = v[i];
            switch (i % 6) {
                case 1: r.font_style = "Bold"; break;
                case 2: r.fill_paint = "#ff0000"; r.tracking = 25; break;
                case 3: r.position = "Superscript"; break;
                case 4: r.underline.on = true; r.underline.weight = 0.5; r.kerning_value = -20; break;
                default: break;
            }
        }
        return v;
    }();
    return runs;
}

void BM_RunDeltas(benchmark::State& state) {
    const std::vector<ResolvedTextAttrs>& runs = mixed_runs();
    const ResolvedTextAttrs base;
    std::string tag;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const ResolvedTextAttrs& run : runs) {
            if (run.same_appearance(base)) continue;
            tag.clear();
            bytes += idml::proxy::run_style_delta(run, base).size();
            idml::proxy::append_run_annotation_delta(tag, run, base);
            bytes += tag.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(runs.size()));
}
BENCHMARK(BM_RunDeltas)->Unit(benchmark::kMillisecond);

void BM_PresentationAttrs(benchmark::State& state) {
    const std::vector<ResolvedTextAttrs>& runs = mixed_runs();
    std::string tag;
    for (auto _ : state) {
        std::size_t bytes = 0;
        for (const ResolvedTextAttrs& base : runs) {
            tag.clear();
            idml::proxy::append_text_presentation_attrs(tag, base, true);
            bytes += tag.size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(runs.size()));
}
BENCHMARK(BM_PresentationAttrs)->Unit(benchmark::kMillisecond);

}  // namespace
