// The kinsoku break test and adjusting search at every character boundary of a generated 1 MB
// Japanese text (kanji, kana, punctuation, brackets, digits and some Latin), with the built-in
// sets and with custom sets, as the line composers ask them for every candidate break.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "foundation/text_encoding.h"
#include "text/composer/kinsoku_rules.h"
#include "text/composer/utf8_positions.h"

namespace {

const std::string& text() {
    static const std::string t = [] {
        const char32_t pool[] = {U'漢', U'字', U'文', U'章', U'あ', U'い', U'う', U'カ', U'ナ',
                                 U'。', U'、', U'「', U'」', U'…', U'ー', U'ッ', U'1', U'2',
                                 U'a', U'b', U' '};
        std::mt19937 rng(33);
        std::string out;
        while (out.size() < (1u << 20)) qv::append_utf8(out, pool[rng() % std::size(pool)]);
        return out;
    }();
    return t;
}

svgscene::KinsokuSpec custom_spec() {
    svgscene::KinsokuSpec spec;
    spec.no_begin = std::make_shared<const svgscene::CodePointSet>(
        svgscene::CodePointSet{0x3001, 0x3002, 0x300D, 0x30C3, 0x30FC});
    spec.no_end = std::make_shared<const svgscene::CodePointSet>(svgscene::CodePointSet{0x300C});
    return spec;
}

void adjust_every_boundary(benchmark::State& state, const svgscene::KinsokuSpec& spec) {
    const std::string& t = text();
    std::size_t moved = 0;
    for (auto _ : state) {
        moved = 0;
        for (std::size_t at = svgscene::utf8_next(t, 0); at < t.size();
             at = svgscene::utf8_next(t, at)) {
            const std::size_t low = at > 60 ? at - 60 : 0;
            const auto answer = svgscene::kinsoku_adjust_break(t, low, at, t.size(), spec);
            if (answer && *answer != at) ++moved;
        }
        benchmark::DoNotOptimize(moved);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
    state.counters["moved"] = static_cast<double>(moved);
}

void BM_KinsokuBuiltIn(benchmark::State& state) {
    adjust_every_boundary(state, svgscene::KinsokuSpec{});
}
BENCHMARK(BM_KinsokuBuiltIn)->Unit(benchmark::kMillisecond);

void BM_KinsokuCustom(benchmark::State& state) { adjust_every_boundary(state, custom_spec()); }
BENCHMARK(BM_KinsokuCustom)->Unit(benchmark::kMillisecond);

}  // namespace
