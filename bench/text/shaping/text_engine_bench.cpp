// Cost of measuring words through the text engine: shaping a fresh word (uncached), a cached
// width, and many threads sharing the one engine. Uses the machine's fonts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/shaping/text_engine.h"

namespace {

std::vector<std::string> words() {
    static const std::vector<std::string> w = {
        "The",   "quick", "brown",      "fox",   "jumps", "over", "lazy", "dog,",
        "Typo",  "graphy", "Wavering",  "office", "fjord", "AVATAR", "caf\xc3\xa9", "na\xc3\xafve",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"};  // the last from a fallback font
    return w;
}

svgscene::TextFont sans() {
    svgscene::TextFont f;
    f.family = "DejaVu Sans, sans-serif";
    f.size = 11;
    return f;
}

void BM_MeasureUncached(benchmark::State& state) {
    svgscene::TextEngine engine;
    const auto w = words();
    const bool detail = state.range(0) != 0;
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine.measure_text(w[i++ % w.size()], sans(), detail));
    }
}
BENCHMARK(BM_MeasureUncached)->Arg(0)->Arg(1);

void BM_CachedWidth(benchmark::State& state) {
    svgscene::TextEngine engine;
    const auto w = words();
    for (const std::string& s : w) (void)engine.text_width(s, sans());
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine.text_width(w[i++ % w.size()], sans()));
}
BENCHMARK(BM_CachedWidth);

void BM_SharedEngineThreads(benchmark::State& state) {
    svgscene::TextEngine& engine = svgscene::shared_text_engine();
    const auto w = words();
    svgscene::TextFont f = sans();
    f.size = 11 + state.thread_index();  // each thread its own keys: real shaping, shared locks
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(engine.measure_text(w[i++ % w.size()], f, false));
}
BENCHMARK(BM_SharedEngineThreads)->Threads(1)->Threads(4);

}  // namespace
