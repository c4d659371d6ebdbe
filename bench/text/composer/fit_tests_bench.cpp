// Fit tests of greedy line breaking over a generated 1 MB story of justified paragraphs with the
// text engine's measure: every line's fit answers through the piecewise estimate and measured
// exactly (as with OVRA_FIT_PIECES=0), the last-fitting-break search per line, and measuring
// every word once beside them. Reports fit answers per second and shaping calls per word.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "text/composer/fit_tests.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"

namespace {

using svgscene::AreaFont;

struct Story {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> paragraphs;
    std::size_t words = 0;
};

// About 1 MB of paragraphs of 60 to 140 words drawn from syllables, one "\n" between them.
const Story& story() {
    static const Story s = [] {
        Story out;
        std::mt19937 rng(33);
        const char* syllables[] = {"ta", "ro", "quel", "vin", "stra", "po", "fe", "lix",
                                   "mon", "da", "gru", "shi", "ber", "ka", "to", "wen"};
        while (out.text.size() < (1u << 20)) {
            const std::size_t start = out.text.size();
            const int words = 60 + static_cast<int>(rng() % 81);
            for (int w = 0; w < words; ++w) {
                if (w) out.text += ' ';
                const int parts = 1 + static_cast<int>(rng() % 3);
                for (int p = 0; p < parts; ++p) out.text += syllables[rng() % 16];
            }
            out.words += static_cast<std::size_t>(words);
            out.paragraphs.emplace_back(start, out.text.size());
            out.text += '\n';
        }
        return out;
    }();
    return s;
}

std::vector<std::size_t> word_starts(const std::string& text, std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] != ' ' && (i == from || text[i - 1] == ' ')) out.push_back(i);
    return out;
}

struct Composition {
    const Story& s = story();
    AreaFont font;
    svgscene::AreaMeasureFn inner;
    svgscene::AreaMeasureFn measure;
    std::size_t calls = 0;
    svgscene::RangeMeasureContext ctx;
    svgscene::ExactWidthContext exact;

    Composition() {
        font.family = "DejaVu Sans, sans-serif";
        font.size = 10;
        inner = svgscene::area_measure_with(&svgscene::shared_text_engine());
        measure = [this](const std::string& t, const AreaFont& f) {
            ++calls;
            return inner(t, f);
        };
        ctx.text = &s.text;
        ctx.font = &font;
        ctx.measure = &measure;
        exact.measure = &ctx;
    }
};

constexpr double kLineWidth = 300;

// Greedy lines: each line takes words while `overflows` says the line still fits.
void run_fit_tests(benchmark::State& state, bool by_pieces) {
    std::size_t answers = 0;
    std::size_t calls = 0;
    for (auto _ : state) {
        Composition c;  // a fresh area composition: empty caches
        svgscene::PieceWidthTable table(&c.ctx);
        svgscene::FitTests fits(table, c.exact);
        fits.verify = false;
        for (const auto& [from, to] : c.s.paragraphs) {
            std::vector<std::size_t> starts = word_starts(c.s.text, from, to);
            table.begin_paragraph(starts, by_pieces, 0.25 * c.font.size);
            starts.push_back(to);
            std::size_t line_start = starts[0];
            for (std::size_t k = 1; k < starts.size(); ++k) {
                svgscene::LazyExactWidth lazy(c.exact, line_start, starts[k], false);
                ++answers;
                if (fits.overflows(line_start, starts[k], kLineWidth, lazy) && k > 1 &&
                    starts[k - 1] > line_start)
                    line_start = starts[k - 1];
            }
        }
        calls += c.calls;
    }
    state.counters["fit_answers_per_s"] =
        benchmark::Counter(static_cast<double>(answers), benchmark::Counter::kIsRate);
    state.counters["shaping_calls_per_word"] = static_cast<double>(calls) /
                                               static_cast<double>(state.iterations()) /
                                               static_cast<double>(story().words);
}

void BM_FitTestsPiecewise(benchmark::State& state) { run_fit_tests(state, true); }
BENCHMARK(BM_FitTestsPiecewise)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FitTestsExact(benchmark::State& state) { run_fit_tests(state, false); }
BENCHMARK(BM_FitTestsExact)->Unit(benchmark::kMillisecond)->UseRealTime();

// One last-fitting-break search per line over the paragraph's word starts.
void BM_LastFittingBreak(benchmark::State& state) {
    std::size_t searches = 0;
    std::size_t calls = 0;
    for (auto _ : state) {
        Composition c;
        svgscene::PieceWidthTable table(&c.ctx);
        const svgscene::FitTests fits(table, c.exact);
        for (const auto& [from, to] : c.s.paragraphs) {
            std::vector<std::size_t> candidates = word_starts(c.s.text, from, to);
            candidates.push_back(to);
            std::size_t line_start = from;
            while (line_start < to) {
                ++searches;
                const auto found = fits.last_fitting_break(candidates, line_start, kLineWidth,
                                                           line_start, line_start == from);
                if (!found) break;
                line_start = *found;
            }
        }
        calls += c.calls;
    }
    state.counters["searches_per_s"] =
        benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kIsRate);
    state.counters["shaping_calls_per_word"] = static_cast<double>(calls) /
                                               static_cast<double>(state.iterations()) /
                                               static_cast<double>(story().words);
}
BENCHMARK(BM_LastFittingBreak)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: every word piece measured once.
void BM_MeasureEveryWordOnce(benchmark::State& state) {
    for (auto _ : state) {
        Composition c;
        svgscene::PieceWidthTable table(&c.ctx);
        for (const auto& [from, to] : c.s.paragraphs) {
            std::vector<std::size_t> starts = word_starts(c.s.text, from, to);
            table.begin_paragraph(starts, true, 2.5);
            table.build_prefix_sums();
        }
        benchmark::DoNotOptimize(table.range_cache.size());
    }
    state.counters["words_per_s"] = benchmark::Counter(
        static_cast<double>(story().words) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MeasureEveryWordOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
