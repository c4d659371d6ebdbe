// Nested styles and three ordinary GREP styles applied to every paragraph of a generated 2 MB
// story, in paragraphs per second, beside one UTF-8 to UTF-16 conversion of the same text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "foundation/text_encoding.h"
#include "text/story/grep_styles.h"
#include "text/story/nested_styles.h"

namespace {

std::vector<std::string> story_paragraphs() {
    std::vector<std::string> paragraphs;
    const char* words[] = {"Quorvel", "layout", "\xC3\xA9t\xC3\xA9", "page", "2026", "frame",
                           "text.", "\xE6\x96\x87\xE5\xAD\x97", "style,", "grid"};
    std::size_t total = 0;
    unsigned seed = 1;
    while (total < (2u << 20)) {
        std::string p = "Head:\t";
        const int count = 20 + static_cast<int>(seed % 80);
        for (int k = 0; k < count; ++k) {
            seed = seed * 1103515245u + 12345u;
            p += words[(seed >> 16) % 10];
            p += ' ';
        }
        total += p.size();
        paragraphs.push_back(std::move(p));
    }
    return paragraphs;
}

void BM_NestedAndGrepStyles(benchmark::State& state) {
    const auto paragraphs = story_paragraphs();
    std::vector<idml::proxy::NestedStyle> nested(3);
    nested[0] = {"Lead", ":", false, 0, 1, true};
    nested[1] = {"Tab", "Tabs", true, idml::proxy::kNestedTabs, 1, true};
    nested[2] = {"Words", "AnyWord", true, idml::proxy::kNestedAnyWord, 3, true};
    const std::vector<idml::proxy::GrepStyle> grep = {
        {"Digits", "\\d+"}, {"Caps", "\\b[A-Z]\\w*"}, {"End", "\\.$|,"}};
    for (auto _ : state) {
        for (const std::string& p : paragraphs) {
            benchmark::DoNotOptimize(idml::proxy::apply_nested_styles(p, nested, 0));
            benchmark::DoNotOptimize(idml::proxy::apply_grep_styles(p, grep, nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(paragraphs.size()));
}
BENCHMARK(BM_NestedAndGrepStyles)->Unit(benchmark::kMillisecond);

void BM_Utf16Conversion(benchmark::State& state) {
    std::string text;
    for (const std::string& p : story_paragraphs()) text += p + "\n";
    for (auto _ : state) benchmark::DoNotOptimize(qv::to_wide(text));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Utf16Conversion)->Unit(benchmark::kMillisecond);

}  // namespace
