// Hyphenating a long English text word by word: Liang's algorithm alone (every word computed),
// the cached hyphenator (what the composer sees after the first pass), loading the largest
// pattern file, and ICU line breaks of the same text. Uses the extracted hyph-utf8 patterns
// when present, else a generated pattern set of similar size.
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "text/shaping/hyphenator.h"
#include "text/shaping/line_breaks.h"

namespace {

using svgscene::HyphPatternSet;

const std::vector<std::string>& words() {
    static const std::vector<std::string> list = [] {
        const char* stems[] = {"hyphenation", "characteristically", "composition", "paragraph",
                               "typesetting", "associate", "information", "responsibility",
                               "international", "extraordinary", "unbelievable", "table",
                               "present", "reformation", "philanthropic", "declination"};
        const char* endings[] = {"", "s", "ly", "ness", "ing", "ed", "al"};
        std::mt19937 rng(29);
        std::vector<std::string> out;
        for (int i = 0; i < 20000; ++i) {  // about 200 KB of text
            out.push_back(std::string(stems[rng() % std::size(stems)]) +
                          endings[rng() % std::size(endings)]);
        }
        return out;
    }();
    return list;
}

std::shared_ptr<const HyphPatternSet> english() {
    static const auto set = [] {
        auto real = svgscene::load_hyph_patterns(svgscene::hyph_patterns_folder(), "en-us");
        if (real) return real;
        std::string text;  // ~4,500 generated patterns over a-z
        std::mt19937 rng(7);
        for (int i = 0; i < 4500; ++i) {
            const int len = 2 + static_cast<int>(rng() % 4);
            for (int k = 0; k < len; ++k) {
                if (rng() % 3 == 0) text += static_cast<char>('1' + rng() % 5);
                text += static_cast<char>('a' + rng() % 26);
            }
            text += '\n';
        }
        return svgscene::parse_hyph_patterns(text, "", 2, 3);
    }();
    return set;
}

void BM_LiangLongText(benchmark::State& state) {
    const auto set = english();
    std::size_t bytes = 0;
    for (const auto& w : words()) bytes += w.size();
    for (auto _ : state) {
        std::size_t points = 0;
        for (const auto& w : words()) points += svgscene::hyphenate_with(*set, w).size();
        benchmark::DoNotOptimize(points);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_HyphenatorCachedLongText(benchmark::State& state) {
    svgscene::Hyphenator h(svgscene::hyph_patterns_folder(), [](const std::string&) {});
    for (const auto& w : words()) (void)h.points(w, "en-US");
    for (auto _ : state) {
        std::size_t points = 0;
        for (const auto& w : words()) points += h.points(w, "en-US").size();
        benchmark::DoNotOptimize(points);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * words().size()));
}

void BM_LoadGermanPatterns(benchmark::State& state) {
    const std::string& folder = svgscene::hyph_patterns_folder();
    if (!svgscene::load_hyph_patterns(folder, "de-1996")) {
        state.SkipWithError("de-1996 patterns not extracted");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(svgscene::load_hyph_patterns(folder, "de-1996"));
    }
}

void BM_LineBreaksParagraphs(benchmark::State& state) {
    std::vector<std::string> paragraphs;
    for (std::size_t i = 0; i < words().size(); i += 80) {
        std::string p;
        for (std::size_t k = i; k < std::min(i + 80, words().size()); ++k) p += words()[k] + " ";
        paragraphs.push_back(std::move(p));
    }
    int round = 0;
    for (auto _ : state) {
        // A fresh suffix each round, so the per-thread cache never answers.
        const std::string suffix = std::to_string(++round);
        std::size_t n = 0;
        for (const auto& p : paragraphs) n += svgscene::line_break_points(p + suffix).size();
        benchmark::DoNotOptimize(n);
    }
}

BENCHMARK(BM_LiangLongText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HyphenatorCachedLongText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGermanPatterns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineBreaksParagraphs)->Unit(benchmark::kMillisecond);

}  // namespace
