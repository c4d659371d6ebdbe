// The "data-ovra-para" text of an area with many paragraphs, written and read, in paragraphs per
// second; the bare base64 round trip of the same JSON beside it.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/base64.h"
#include "text/composer/para_override_text.h"

namespace {

// A thousand paragraphs as the projection writes them: the always-written members, hyphenation
// settings on every other paragraph, justification ranges and tab stops on some.
std::vector<svgscene::AreaParaOverride> area_overrides() {
    std::vector<svgscene::AreaParaOverride> list(1000);
    for (std::size_t i = 0; i < list.size(); ++i) {
        svgscene::AreaParaOverride& o = list[i];
        o.align = i % 3 ? "l" : "ja";
        o.indent_left = 0;
        o.indent_right = 0;
        o.indent_first = i % 4 ? 12.5 : 0;
        o.space_before = 6;
        o.space_after = 0;
        if (i % 5) o.auto_leading = true;
        else o.leading = 14.4;
        if (i % 2) {
            o.hyphenate = true;
            o.hyphen_min_word = 6;
            o.hyphen_language = "en-GB";
            o.hyphen_resolved = true;
        }
        if (i % 3 == 0) {
            o.word_spacing_min = 80;
            o.word_spacing_max = 133;
            o.glyph_scaling_min = 97;
            o.glyph_scaling_max = 103;
        }
        if (i % 7 == 0)
            o.tab_stops = std::vector<svgscene::AreaTabStop>{{36, 0, ".", ""}, {180.5, 2, ".", "."}};
    }
    return list;
}

void BM_EncodeParaOverrides(benchmark::State& state) {
    const auto list = area_overrides();
    for (auto _ : state) benchmark::DoNotOptimize(svgscene::encode_para_overrides(list));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_EncodeParaOverrides);

void BM_DecodeParaOverrides(benchmark::State& state) {
    const auto list = area_overrides();
    const std::string text = svgscene::encode_para_overrides(list);
    for (auto _ : state) benchmark::DoNotOptimize(svgscene::decode_para_overrides(text));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_DecodeParaOverrides);

void BM_Base64OfTheSameText(benchmark::State& state) {
    const std::string text = svgscene::encode_para_overrides(area_overrides());
    for (auto _ : state) {
        std::string json;
        benchmark::DoNotOptimize(qvwin::base64_decode_strict(text, json));
        benchmark::DoNotOptimize(qvwin::base64_encode(json));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Base64OfTheSameText);

}  // namespace
