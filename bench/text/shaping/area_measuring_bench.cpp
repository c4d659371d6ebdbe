// Measuring for the composer and drawing shaped text: fresh area words per second on one and
// eight threads (width function and batched prefetch), sub-range widths from shaped segments,
// and drawing a 500-word text block directly and into a picture. Uses the machine's fonts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gfx/picture.h"
#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"

namespace {

// Syllable words, all different, so that every measure shapes.
const std::vector<std::string>& fresh_words() {
    static const std::vector<std::string> words = [] {
        const char* syllables[] = {"ta", "ro", "quel", "vin", "stra", "po", "fe", "lix",
                                   "mon", "da", "gru", "shi", "ber", "ka", "to", "wen"};
        std::vector<std::string> out;
        for (int a = 0; a < 16; ++a)
            for (int b = 0; b < 16; ++b)
                for (int c = 0; c < 16; ++c)
                    out.push_back(std::string(syllables[a]) + syllables[b] + syllables[c]);
        return out;
    }();
    return words;
}

svgscene::AreaFont area_font(double size) {
    svgscene::AreaFont f;
    f.family = "DejaVu Sans, sans-serif";
    f.size = size;
    return f;
}

void BM_AreaWidthWords(benchmark::State& state) {
    const svgscene::TextEngine& engine = svgscene::shared_text_engine();
    auto width = svgscene::area_measure_with(&engine);
    const auto& words = fresh_words();
    // Each thread, and each pass over the list, has its own sizes: no cache hits.
    double size = 10 + state.thread_index();
    std::size_t i = 0;
    svgscene::AreaFont f = area_font(size);
    for (auto _ : state) {
        if (i == words.size()) {
            i = 0;
            f.size += 0.001;
        }
        benchmark::DoNotOptimize(width(words[i++], f));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AreaWidthWords)->Threads(1)->Threads(8)->UseRealTime();

void BM_PrefetchWords(benchmark::State& state) {
    const svgscene::TextEngine& engine = svgscene::shared_text_engine();
    auto prefetch = svgscene::area_measure_prefetch_with(&engine);
    const auto& words = fresh_words();
    svgscene::AreaFont f = area_font(20 + state.thread_index());
    std::size_t i = 0;
    std::vector<svgscene::AreaMeasurePiece> batch;
    for (auto _ : state) {
        batch.clear();
        for (int k = 0; k < 64; ++k, ++i) {
            if (i == words.size()) {
                i = 0;
                f.size += 0.001;
            }
            batch.push_back({words[i].data(), words[i].size(), &f});
        }
        benchmark::DoNotOptimize(prefetch(batch));
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_PrefetchWords)->Threads(1)->Threads(8)->UseRealTime();

void BM_SegmentRangeWidths(benchmark::State& state) {
    svgscene::TextEngine engine;
    auto width = svgscene::area_measure_with(&engine);
    const auto* measure = width.target<svgscene::AreaShapingMeasure>();
    const std::string word = "Internationalisation";
    auto segment = measure->segment(word.data(), word.size(), area_font(12), nullptr);
    for (auto _ : state) {
        double total = 0, w = 0;
        for (std::size_t end = 1; end <= word.size(); ++end)
            if (segment && segment->range_width(0, end, &w)) total += w;
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(word.size()));
}
BENCHMARK(BM_SegmentRangeWidths);

std::vector<svgscene::TextChunk> text_block(int words, bool full) {
    std::vector<svgscene::TextChunk> chunks;
    const auto& w = fresh_words();
    for (int line = 0; line * 10 < words; ++line) {
        svgscene::TextChunk c;
        c.x = 10;
        c.y = 20 + 14 * line;
        svgscene::DrawnTextBlock s;
        for (int k = 0; k < 10 && line * 10 + k < words; ++k) s.text += w[std::size_t(line * 10 + k)] + " ";
        s.font.family = "DejaVu Sans";
        s.font.size = 11;
        s.fill = true;
        if (full) s.decoration = 1;
        c.spans.push_back(std::move(s));
        chunks.push_back(std::move(c));
    }
    return chunks;
}

void BM_DrawTextBlock500(benchmark::State& state) {
    svgscene::TextEngine engine;
    const auto chunks = text_block(500, state.range(1) != 0);
    auto surface = gfx::Surface::create(800, 800);
    for (auto _ : state) {
        if (state.range(0) == 0) {
            gfx::Canvas canvas(*surface);
            benchmark::DoNotOptimize(engine.draw_runs(&canvas, chunks));
        } else {
            gfx::PictureRecorder rec;
            benchmark::DoNotOptimize(engine.draw_runs(rec.begin(gfx::Rect{-1e9, -1e9, 1e9, 1e9}), chunks));
            benchmark::DoNotOptimize(rec.finish());
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
// Args: 0 direct / 1 recorded; 0 plain spans / 1 underlined (the span-layout path).
BENCHMARK(BM_DrawTextBlock500)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1});

}  // namespace
