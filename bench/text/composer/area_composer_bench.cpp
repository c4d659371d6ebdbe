// Composing a generated justified, hyphenated English story area by area over a chain of
// columns with DejaVu Serif through the text engine, on one thread with no helpers: the
// paragraph composer (total fit) and the single-line composer (greedy), beside a plain pass
// that shapes every paragraph once. Reports composed lines per second, piece-cache hits,
// breaker nodes and the largest active set. Two cases to watch: a 1,500-pt column whose font
// kerns optically (every candidate range measured exactly) and 1 MB without a space in one
// column (emergency splitting). Beside them the same story composed as one run list over the
// chain with 0, 2, 4 and 8 helpers, with the prepared paragraphs taken and refused and the
// areas composed ahead and taken.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "text/composer/area_composer.h"
#include "text/composer/compose_helpers.h"
#include "text/composer/paragraph_verify.h"
#include "text/composer/run_list_composer.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/hyphenator.h"
#include "text/shaping/text_engine.h"

namespace {

using namespace svgscene;

// Sentences of prose words, 3 to 9 sentences a paragraph.
std::string make_story(std::size_t bytes, bool spaces) {
    static const char* kWords[] = {
        "layout",    "designers",   "measure",     "every",        "column",   "carefully",
        "because",   "justified",   "paragraphs",  "distribute",   "spacing",  "between",
        "words",     "whenever",    "hyphenation", "cannot",       "rescue",   "an",
        "otherwise", "unbalanced",  "line",        "typographers", "prefer",   "consistent",
        "texture",   "across",      "pages",       "and",          "spreads",  "the"};
    std::mt19937 rng(35);
    std::string text;
    while (text.size() < bytes) {
        const int sentences = 3 + static_cast<int>(rng() % 7);
        for (int s = 0; s < sentences; ++s) {
            const int words = 6 + static_cast<int>(rng() % 14);
            for (int w = 0; w < words; ++w) {
                std::string word = kWords[rng() % std::size(kWords)];
                if (w == 0) word[0] = static_cast<char>(word[0] - 'a' + 'A');
                text += word;
                if (w + 1 < words && spaces) text += ' ';
            }
            text += spaces ? ". " : ".";
        }
        if (spaces) text.pop_back();
        text += '\n';
    }
    text.pop_back();
    return text;
}

struct Chain {
    std::string text;
    AreaAttrs attrs;
    AreaFrame frame;
    AreaMeasureFn measure;
    std::shared_ptr<std::vector<AreaParaOverride>> overrides;
    bool hyphenating = false;

    Chain(std::string t, double width, double height, bool paragraph_composer, bool optical)
        : text(std::move(t)), frame{0, 0, width, height} {
        hyphenating = install_pattern_hyphenation();
        measure = area_measure_with(&shared_text_engine());
        attrs.font.family = "DejaVu Serif";
        attrs.font.size = 10;
        attrs.font.optical_kerning = optical;
        attrs.leading = 12;
        attrs.align = "jl";
        attrs.hyphenate = true;
        AreaParaOverride o;
        o.paragraph_composer = paragraph_composer;
        o.hyphen_language = "en";
        o.word_spacing_min = 80;
        o.word_spacing_max = 150;
        o.letter_spacing_min = -2;
        o.letter_spacing_max = 4;
        const auto paragraphs = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        overrides = std::make_shared<std::vector<AreaParaOverride>>(paragraphs, o);
        attrs.shared_para_overrides = overrides;
    }

    // Composes the whole text column after column; returns the lines placed.
    std::size_t compose(AreaComposeCost& total, std::uint64_t& declined, std::size_t& areas) {
        std::size_t offset = 0;
        std::size_t lines = 0;
        std::uint64_t paragraph = 0;
        while (offset < text.size()) {
            AreaAttrs a = attrs;
            a.para_override_base = paragraph;
            a.continued = offset > 0 && text[offset - 1] != '\n';
            const AreaReflow r = reflow_area_horizontal(text.substr(offset), frame, a, measure,
                                                        nullptr, nullptr, nullptr);
            ++areas;
            lines += r.lines.size();
            total.piece_cache_hits += r.cost.piece_cache_hits;
            total.breaker_nodes += r.cost.breaker_nodes;
            total.breaker_largest_active =
                std::max(total.breaker_largest_active, r.cost.breaker_largest_active);
            declined += r.counters.declined_paragraphs;
            if (!r.overflowed || r.overflow_offset == 0) break;
            paragraph += static_cast<std::uint64_t>(
                std::count(text.begin() + static_cast<std::ptrdiff_t>(offset),
                           text.begin() + static_cast<std::ptrdiff_t>(offset + r.overflow_offset),
                           '\n'));
            offset += r.overflow_offset;
        }
        return lines;
    }
};

void run(benchmark::State& state, const std::string& text, double width, double height,
         bool paragraph_composer, bool optical) {
    Chain chain(text, width, height, paragraph_composer, optical);
    AreaComposeCost total;
    std::uint64_t declined = 0;
    std::size_t lines = 0;
    std::size_t areas = 0;
    for (auto _ : state) lines += chain.compose(total, declined, areas);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["areas"] = static_cast<double>(areas);
    state.counters["piece_cache_hits"] = static_cast<double>(total.piece_cache_hits);
    state.counters["breaker_nodes"] = static_cast<double>(total.breaker_nodes);
    state.counters["largest_active"] = static_cast<double>(total.breaker_largest_active);
    state.counters["declined"] = static_cast<double>(declined);
    state.SetLabel(chain.hyphenating ? "hyphenation patterns" : "no hyphenation patterns");
}

const std::string& english() {
    static const std::string s = make_story(1u << 20, true);
    return s;
}

void BM_AreaChainParagraphComposer(benchmark::State& state) {
    run(state, english(), 240, 700, true, false);
}
void BM_AreaChainSingleLineComposer(benchmark::State& state) {
    run(state, english(), 240, 700, false, false);
}

void BM_AreaChainShapeEveryParagraphOnce(benchmark::State& state) {
    const AreaMeasureFn measure = area_measure_with(&shared_text_engine());
    AreaFont font;
    font.family = "DejaVu Serif";
    font.size = 10;
    double sum = 0;
    std::size_t paragraphs = 0;
    for (auto _ : state) {
        std::size_t start = 0;
        while (start <= english().size()) {
            std::size_t end = english().find('\n', start);
            if (end == std::string::npos) end = english().size();
            sum += measure(english().substr(start, end - start), font);
            ++paragraphs;
            start = end + 1;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["paragraphs/s"] =
        benchmark::Counter(static_cast<double>(paragraphs), benchmark::Counter::kIsRate);
}

void BM_AreaChainWideOpticalKerning(benchmark::State& state) {
    static const std::string s = make_story(64u << 10, true);
    run(state, s, 1500, 700, true, true);
}

void BM_AreaNoSpaceOneColumn(benchmark::State& state) {
    // One paragraph: the whole text is broken before the column overflows.
    static const std::string s = [] {
        std::string t = make_story(1u << 20, false);
        std::erase(t, '\n');
        return t;
    }();
    Chain chain(s, 240, 700, false, false);
    std::size_t lines = 0;
    for (auto _ : state) {
        const AreaReflow r = reflow_area_horizontal(chain.text, chain.frame, chain.attrs,
                                                    chain.measure, nullptr, nullptr, nullptr);
        lines += r.lines.size();
    }
    state.counters["placed lines"] = static_cast<double>(lines);
}

// The story as one run list over a chain of columns, with `state.range(0)` helpers.
void BM_RunListHelpers(benchmark::State& state) {
    Chain chain(english(), 240, 700, true, false);
    const std::vector<AreaRun> runs{AreaRun{chain.text, chain.attrs.font}};
    const std::vector<AreaFrame> frames(2000, chain.frame);
    const std::vector<AreaAttrs> attrs(2000, chain.attrs);
    const std::uint32_t before = compose_helper_count();
    set_compose_helper_count(static_cast<std::uint32_t>(state.range(0)));
    PreparedCounts& counts = prepared_counts();
    const std::uint64_t taken = counts.taken, refused = counts.refused, areas = counts.areas_taken;
    std::size_t lines = 0;
    for (auto _ : state) {
        const AreaRunsReflow r = reflow_area_runs(runs, frames, attrs, chain.measure, nullptr, {});
        for (const auto& a : r.areas)
            if (a.available > 0) lines += a.reflow.lines.size();
    }
    set_compose_helper_count(before);
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["prepared_taken"] = static_cast<double>(counts.taken - taken);
    state.counters["prepared_refused"] = static_cast<double>(counts.refused - refused);
    state.counters["areas_taken"] = static_cast<double>(counts.areas_taken - areas);
}

BENCHMARK(BM_AreaChainParagraphComposer)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AreaChainSingleLineComposer)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AreaChainShapeEveryParagraphOnce)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AreaChainWideOpticalKerning)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AreaNoSpaceOneColumn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RunListHelpers)
    ->Arg(0)->Arg(2)->Arg(4)->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
