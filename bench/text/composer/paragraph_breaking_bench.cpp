// Breaking the paragraphs of a generated 1 MB justified, hyphenated English-like story into
// lines with DejaVu Serif through the text engine, on one thread: the paragraph composer
// (total fit), the single-line composer (greedy) and, beside them, shaping every paragraph
// once. Reports lines per second, piece-cache hits, breaker nodes and the largest active set.
// Two cases to watch: a 1,500-pt column whose font kerns optically (no piecewise estimate, every
// candidate range measured exactly) and text without a space (emergency splitting).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "text/composer/paragraph_breaking.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/hyphenator.h"
#include "text/shaping/text_engine.h"

namespace {

using namespace svgscene;

struct Story {
    std::string text;
    std::vector<std::pair<std::size_t, std::size_t>> paragraphs;
};

// Paragraphs of 40 to 160 words drawn from English words, one "\n" between them.
Story make_story(std::size_t bytes, bool spaces) {
    Story out;
    std::mt19937 rng(34);
    const char* words[] = {"the",        "composition", "of",        "paragraphs", "through",
                           "justified",  "columns",     "requires",  "careful",    "measurement",
                           "hyphenation", "typography", "between",   "every",      "character",
                           "relationship", "considerable", "and",    "a",          "international"};
    while (out.text.size() < bytes) {
        const std::size_t start = out.text.size();
        const int count = 40 + static_cast<int>(rng() % 121);
        for (int w = 0; w < count; ++w) {
            if (w && spaces) out.text += ' ';
            out.text += words[rng() % 20];
        }
        out.paragraphs.emplace_back(start, out.text.size());
        out.text += '\n';
    }
    return out;
}

struct Composer {
    const Story& story;
    AreaFont font;
    AreaAttrs attrs;
    ParaSetup setup;
    AreaMeasureFn measure;
    RangeMeasureContext ctx;
    ExactWidthContext exact;
    ComposeProfile profile;
    BreakingCounters counters;
    double width;
    bool hyphenating = false;

    Composer(const Story& s, double column, bool optical) : story(s), width(column) {
        hyphenating = install_pattern_hyphenation();
        font.family = "DejaVu Serif";
        font.size = 10;
        font.optical_kerning = optical;
        attrs.font = font;
        setup.align = "jl";
        setup.hyphenate = true;
        setup.language = "en";
        // Limits loose enough that most paragraphs have a feasible break sequence; tighter ones
        // leave many to the greedy fallback (counted as declined).
        setup.word_spacing_min = 80;
        setup.word_spacing_max = 200;
        setup.letter_spacing_min = -2;
        setup.letter_spacing_max = 4;
        measure = area_measure_with(&shared_text_engine());
        ctx.text = &story.text;
        ctx.font = &font;
        ctx.measure = &measure;
        ctx.setup = &setup;
        exact.measure = &ctx;
        exact.setup = &setup;
    }

    // Breaks every paragraph; the piece table lives for one paragraph as for a small area.
    std::size_t compose(bool paragraph_composer) {
        setup.paragraph_composer = paragraph_composer ? 1 : 0;
        const double space = measure(" ", font);
        const double hyphen = measure("-", font);
        std::size_t lines = 0;
        std::int32_t consecutive = 0;
        for (const auto& [start, end] : story.paragraphs) {
            PieceWidthTable pieces(&ctx, &profile);
            FitTests fits(pieces, exact);
            BreakWalk walk;
            walk.text = &story.text;
            walk.attrs = &attrs;
            walk.measure = &ctx;
            walk.setup = &setup;
            walk.default_hyphen_width = hyphen;
            const WordScan scan = segment_words(walk, start, end);
            FitConfigInput in;
            in.has_words = !scan.words.empty();
            in.area_font = &font;
            in.paragraph_start = start;
            in.paragraph_end = end;
            const FitConfig fit = fit_configuration(in, ctx);
            begin_paragraph_pieces(pieces, scan.words, fit);
            ParagraphBreakInput p;
            p.paragraph_start = p.composable_start = start;
            p.paragraph_end = end;
            p.line_width = width;
            p.space_width = space;
            p.size = font.size;
            p.profile = &profile;
            lines += break_paragraph({&walk, &fits, &pieces, &exact}, p, scan.words, fit.piecewise,
                                     consecutive, counters)
                         .size();
        }
        return lines;
    }
};

void report(benchmark::State& state, const Composer& c, std::size_t lines) {
    state.counters["lines/s"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
    state.counters["cache_hits"] = static_cast<double>(c.profile.range_cache_hits);
    state.counters["cache_misses"] = static_cast<double>(c.profile.range_cache_misses);
    state.counters["breaker_nodes"] = static_cast<double>(c.counters.breaker_nodes);
    state.counters["largest_active"] = static_cast<double>(c.profile.breaker_largest_active);
    state.counters["declined"] = static_cast<double>(c.counters.declined_paragraphs);
    state.counters["declined_infeasible"] = static_cast<double>(c.counters.declines_by_reason[1]);
    state.SetLabel(c.hyphenating ? "hyphenation patterns" : "no hyphenation patterns");
}

const Story& english() {
    static const Story s = make_story(1u << 20, true);
    return s;
}

void run(benchmark::State& state, const Story& story, double column, bool optical,
         bool paragraph_composer) {
    Composer c(story, column, optical);
    std::size_t lines = 0;
    for (auto _ : state) lines += c.compose(paragraph_composer);
    report(state, c, lines);
}

void BM_ParagraphComposer(benchmark::State& state) { run(state, english(), 240, false, true); }
void BM_SingleLineComposer(benchmark::State& state) { run(state, english(), 240, false, false); }

void BM_ShapeEveryParagraphOnce(benchmark::State& state) {
    Composer c(english(), 240, false);
    double sum = 0;
    for (auto _ : state)
        for (const auto& [start, end] : english().paragraphs)
            sum += c.measure(english().text.substr(start, end - start), c.font);
    benchmark::DoNotOptimize(sum);
    state.counters["paragraphs/s"] = benchmark::Counter(
        static_cast<double>(english().paragraphs.size() * state.iterations()),
        benchmark::Counter::kIsRate);
}

void BM_WideOpticalKerningColumn(benchmark::State& state) {
    static const Story s = make_story(64u << 10, true);
    run(state, s, 1500, true, true);
}

void BM_NoSpaceEmergencySplits(benchmark::State& state) {
    static const Story s = make_story(64u << 10, false);
    run(state, s, 240, false, false);
}

BENCHMARK(BM_ParagraphComposer)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SingleLineComposer)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ShapeEveryParagraphOnce)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WideOpticalKerningColumn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_NoSpaceEmergencySplits)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
