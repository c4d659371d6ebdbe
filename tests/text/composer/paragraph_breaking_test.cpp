// Breaking one paragraph: total fit against greedy with the font-free estimate (every width
// exact and additive, so hand-worked tables hold to the last digit), the decline reasons that
// leave a paragraph to the greedy breaker, and model-based invariants over random paragraphs.
#include "text/composer/paragraph_breaking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>

#include "text/composer/break_providers.h"
#include "text/composer/area_text_scan.h"
#include "tests/text/composer/scoped_provider.h"
#include "text/shaping/hyphenator.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

// One paragraph of area text at size 10 under the estimate: a glyph 5 pt, a space 2.6 pt.
struct Para {
    std::string text;
    AreaAttrs attrs;
    ParaSetup setup;
    AreaFont font;
    AreaMeasureFn measure = idml::proxy::estimate_area_measure();
    RangeMeasureContext ctx;
    PieceWidthTable pieces{&ctx};
    ExactWidthContext exact;
    FitTests fits{pieces, exact};
    BreakWalk walk;
    BreakingCounters counters;
    std::int32_t consecutive = 0;
    DeclineReason reason = DeclineReason::none;

    Para(std::string t, double width, std::string align = "l", bool paragraph_composer = true)
        : text(std::move(t)) {
        font.size = 10;
        attrs.font = font;
        setup.align = std::move(align);
        setup.paragraph_composer = paragraph_composer ? 1 : 0;
        ctx.text = &text;
        ctx.font = &font;
        ctx.measure = &measure;
        ctx.setup = &setup;
        exact.measure = &ctx;
        exact.setup = &setup;
        fits.verify = false;
        walk.text = &text;
        walk.attrs = &attrs;
        walk.measure = &ctx;
        walk.setup = &setup;
        walk.default_hyphen_width = measure("-", font);
        line_width = width;
    }
    double line_width;

    std::vector<WordSpan> words() {
        WordScan scan = segment_words(walk, 0, text.size());
        walk.paragraph_has_soft_hyphen = scan.soft_hyphen_seen;
        ctx.soft_hyphen_seen = scan.soft_hyphen_seen;
        return scan.words;
    }
    ParagraphBreakInput input() const {
        ParagraphBreakInput in;
        in.paragraph_end = text.size();
        in.line_width = line_width;
        in.space_width = 2.6;
        in.size = 10;
        return in;
    }
    std::vector<ComposedLine> brk(bool piecewise = true) {
        const std::vector<WordSpan> w = words();
        begin_paragraph_pieces(pieces, w, FitConfig{piecewise, piecewise, 2.5});
        return break_paragraph({&walk, &fits, &pieces, &exact}, input(), w, piecewise,
                               consecutive, counters, &reason);
    }
};

using Breaks = std::vector<std::pair<std::size_t, std::size_t>>;  // (start, next start)

Breaks breaks_of(const std::vector<ComposedLine>& lines) {
    Breaks out;
    for (const ComposedLine& l : lines) out.emplace_back(l.start, l.next_start);
    return out;
}

TEST(TotalFit, SpreadsTheSpaceGreedyLeavesLoose) {
    // Widths: six letters 30, twelve 60, a space 2.6; the column is 100 wide, ragged (a
    // tolerance of 25). Greedy fills line 1 (95.2) and leaves "d..." alone on line 2 (ratio
    // 1.6, badness 409.6); total fit takes "c" down: ratios 1.496 and 0.296, fewer demerits.
    const std::string text = "aaaaaa bbbbbb cccccc dddddddddddd eeeeeeeeeeee f";
    struct Row {
        const char* name;
        bool paragraph_composer;
        Breaks expected;
    };
    const Row rows[] = {
        {"greedy", false, {{0, 21}, {21, 34}, {34, 48}}},
        {"total fit", true, {{0, 14}, {14, 34}, {34, 48}}},
    };
    for (const Row& row : rows) {
        Para p(text, 100, "l", row.paragraph_composer);
        EXPECT_EQ(breaks_of(p.brk()), row.expected) << row.name;
        EXPECT_EQ(p.counters.declined_paragraphs, 0u) << row.name;
    }
}

TEST(TotalFit, LinesCarryTheirVisibleEndsWordsAndRatios) {
    Para p("aaaaaa bbbbbb cccccc dddddddddddd eeeeeeeeeeee f", 100);
    const auto lines = p.brk();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].content_end, 13u);
    EXPECT_EQ(lines[0].word_count, 2u);
    EXPECT_TRUE(lines[0].first_in_paragraph);
    EXPECT_EQ(lines[1].word_count, 2u);
    EXPECT_EQ(lines[2].word_count, 2u);
    EXPECT_EQ(lines[2].line_in_paragraph, 2u);
    EXPECT_EQ(p.counters.composed_paragraphs, 1u);
}

// A breaker fed with hand-made candidates over widths of one unit per byte.
struct Unit {
    std::string text;
    ComposerSetup setup;
    explicit Unit(std::string t, double width) : text(std::move(t)) {
        setup.line_width = [width](std::size_t, bool) { return width; };
        setup.natural_width = [](std::size_t s, std::size_t e, std::size_t) {
            return static_cast<double>(e - s);
        };
        setup.counts = [this](std::size_t i, std::size_t j, std::size_t& sp, std::size_t& cp) {
            sp = 0;
            for (std::size_t k = i; k < j && k < text.size(); ++k) sp += text[k] == ' ';
            cp = j - i;
        };
    }
};

TEST(TotalFit, DeclinesWhatItCannotBreak) {
    Unit u("aa bb", 10);
    BreakResult r;
    EXPECT_EQ(compose_paragraph_total_fit(r, {}, u.setup), TotalFitDecline::no_candidates);
    std::vector<BreakCandidate> open{{3, 2, false, false, false, 1, 0}};
    EXPECT_EQ(compose_paragraph_total_fit(r, open, u.setup), TotalFitDecline::last_not_final);
    std::vector<BreakCandidate> ok{{3, 2, false, false, false, 1, 0},
                                   {5, 5, false, false, true, 2, 0}};
    ComposerSetup missing = u.setup;
    missing.counts = nullptr;
    EXPECT_EQ(compose_paragraph_total_fit(r, ok, missing), TotalFitDecline::missing_function);
    ComposerSetup few = u.setup;
    few.most_candidates = 1;
    EXPECT_EQ(compose_paragraph_total_fit(r, ok, few), TotalFitDecline::too_many_candidates);
    Unit narrow("aa bb", 1);
    EXPECT_EQ(compose_paragraph_total_fit(r, ok, narrow.setup), TotalFitDecline::no_active_node);
    EXPECT_FALSE(r.success);
    EXPECT_TRUE(r.lines.empty());
    EXPECT_EQ(compose_paragraph_total_fit(r, ok, u.setup), TotalFitDecline::none);
    EXPECT_TRUE(r.success);
}

TEST(TotalFit, LadderLimitAndFlaggedPenalty) {
    // "aaaa-bbbb-cccc-dddd" broken at its hyphen points only (all flagged), 6 wide: every line
    // must end at a flagged break. With a ladder limit of 1 no two flagged lines may follow
    // each other, so no break sequence is left.
    Unit u("aaaabbbbccccdddd", 6);
    std::vector<BreakCandidate> c;
    for (std::size_t k = 1; k <= 3; ++k) c.push_back({4 * k, 4 * k, true, true, false, 1, 1});
    c.push_back({16, 16, false, false, true, 1, 0});
    BreakResult r;
    ASSERT_EQ(compose_paragraph_total_fit(r, c, u.setup), TotalFitDecline::none);
    ASSERT_EQ(r.lines.size(), 4u);
    // Three flagged lines: 2,500 each, and 10,000 for each of the two that follow a flagged one.
    double plain = 0;
    for (const BrokenLine& l : r.lines) {
        EXPECT_EQ(l.adds_hyphen, l.next_start < 16);
        const double b = 100 * std::pow(std::fabs(l.ratio), 3);
        plain += (b + 10) * (b + 10);
    }
    const int jumps = [&] {
        int n = 0, previous = 1;
        for (const BrokenLine& l : r.lines) {
            n += std::abs(fitness_class(l.ratio) - previous) >= 2;
            previous = fitness_class(l.ratio);
        }
        return n;
    }();
    EXPECT_DOUBLE_EQ(r.total_demerits, plain + 3 * 2500 + 2 * 10000 + jumps * 10000);
    u.setup.hyphen_ladder = 1;
    EXPECT_EQ(compose_paragraph_total_fit(r, c, u.setup), TotalFitDecline::no_active_node);
    u.setup.hyphen_ladder = 3;
    EXPECT_EQ(compose_paragraph_total_fit(r, c, u.setup), TotalFitDecline::none);
}

TEST(TotalFit, ExemptLastLineAndBalancedRaggedLines) {
    // Justified without stretch: every line but the last must be exactly full; the last may be
    // short because it is exempt.
    Unit u("aaaa bbbb cc", 9);
    u.setup.justified = true;
    u.setup.space_width = 1;
    std::vector<BreakCandidate> c{{5, 4, false, false, false, 1, 0},
                                  {10, 9, false, false, false, 2, 0},
                                  {12, 12, false, false, true, 3, 0}};
    BreakResult r;
    ASSERT_EQ(compose_paragraph_total_fit(r, c, u.setup), TotalFitDecline::none);
    ASSERT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].next_start, 10u);
    EXPECT_DOUBLE_EQ(r.lines[0].ratio, 0);
    EXPECT_DOUBLE_EQ(r.lines[1].ratio, 0);
    // Ragged, 10 wide: "aaaa bbbb" | "cc" against "aaaa" | "bbbb cc". Plain ragged prefers the
    // full first line; balancing (badness x 20) makes the loose first line costlier still, while
    // the exempt last line costs nothing either way.
    Unit rag("aaaa bbbb cc", 10);
    ASSERT_EQ(compose_paragraph_total_fit(r, c, rag.setup), TotalFitDecline::none);
    EXPECT_EQ(r.lines[0].next_start, 10u);
    const double plain = r.total_demerits;
    rag.setup.balance_ragged = true;
    ASSERT_EQ(compose_paragraph_total_fit(r, c, rag.setup), TotalFitDecline::none);
    EXPECT_GT(r.total_demerits, plain);
    // The paragraph's end stays exempt even when balancing.
    EXPECT_DOUBLE_EQ(r.lines.back().ratio, 0);
}

TEST(ParagraphBreaking, DeclineReasonsFallBackToGreedy) {
    auto tabbed = [](Para& p) { p.setup.tab_stops.push_back({}); };
    struct Row {
        const char* name;
        std::string text;
        DeclineReason reason;
        std::function<void(Para&)> prepare;
        bool tabbed = false;
    };
    std::string many;
    for (int k = 0; k < 20001; ++k) many += "a ";
    many.pop_back();
    const Row rows[] = {
        {"one word", "aaaa", DeclineReason::unsuitable, nullptr},
        {"tabs", "aa\tbb cc", DeclineReason::unsuitable, tabbed, true},
        {"kinsoku sets", "aa bb cc", DeclineReason::unsuitable,
         [](Para& p) {
             p.setup.kinsoku.no_begin = std::make_shared<CodePointSet>(CodePointSet{0x3001});
         }},
        {"line separator", "aa\xE2\x80\xA8" "bb cc", DeclineReason::forced_inside, nullptr},
        {"reserved gap", "aa bb cc", DeclineReason::forced_inside,
         [](Para& p) { p.attrs.blocks.push_back({3, 20}); }},
        {"too many candidates", many, DeclineReason::breaker_failed, nullptr},
        {"nothing feasible", "aaaaaa bbbbbb cccccc dddddddddddd", DeclineReason::breaker_failed,
         nullptr},
    };
    for (const Row& row : rows) {
        const bool justified = std::string(row.name) == "nothing feasible";
        Para p(row.text, 100, justified ? "jl" : "l");
        if (row.prepare) row.prepare(p);
        ParagraphBreakInput in = p.input();
        in.tabbed = row.tabbed;
        const auto words = p.words();
        begin_paragraph_pieces(p.pieces, words, FitConfig{});
        const auto lines = break_paragraph({&p.walk, &p.fits, &p.pieces, &p.exact}, in, words,
                                           false, p.consecutive, p.counters, &p.reason);
        EXPECT_EQ(p.reason, row.reason) << row.name;
        EXPECT_EQ(p.counters.declined_paragraphs, 1u) << row.name;
        EXPECT_EQ(p.counters.declines_by_reason[static_cast<int>(row.reason)], 1u) << row.name;
        // The greedy lines the single-line composer gives, and never counted as declined.
        Para g(row.text, 100, justified ? "jl" : "l", false);
        if (row.prepare) row.prepare(g);
        const auto gw = g.words();
        begin_paragraph_pieces(g.pieces, gw, FitConfig{});
        const auto greedy = break_paragraph({&g.walk, &g.fits, &g.pieces, &g.exact}, in, gw,
                                            false, g.consecutive, g.counters, &g.reason);
        EXPECT_EQ(breaks_of(lines), breaks_of(greedy)) << row.name;
        EXPECT_EQ(g.counters.declined_paragraphs, 0u) << row.name;
    }
}

TEST(ParagraphBreaking, ForcedBreaksEndTheirLines) {
    Para p("aa\xE2\x80\xA8" "bb cc", 100, "l", false);
    const auto lines = p.brk();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].forced_break);
    EXPECT_EQ(lines[0].content_end, 2u);
    EXPECT_EQ(lines[0].next_start, 5u);
    EXPECT_EQ(lines[1].start, 5u);
    EXPECT_FALSE(lines[1].forced_break);
}

TEST(ParagraphBreaking, EmergencySplitsAndNoBreakRanges) {
    // Twenty letters (100 pt) in a 32-pt column: cut after six letters (30 pt) each time.
    Para p("aaaaaaaaaaaaaaaaaaaa", 32, "l", false);
    Breaks expected{{0, 6}, {6, 12}, {12, 18}, {18, 20}};
    EXPECT_EQ(breaks_of(p.brk()), expected);
    EXPECT_EQ(p.counters.character_cuts, 3u);
    // A cut that would fall inside a no-break range gives up: the rest of the word stays whole.
    Para q("aaaaaaaaaaaaaaaaaaaa", 32, "l", false);
    AreaStyleHooks hooks;
    hooks.no_break_ranges = {{4, 20}};
    q.ctx.hooks = &hooks;
    Breaks whole{{0, 20}};
    EXPECT_EQ(breaks_of(q.brk()), whole);
}

TEST(ParagraphBreaking, HyphenationAtExplicitAndLetterBreaks) {
    // "a-b" breaks after its "-" without adding a hyphen.
    Para p("xx aaaa-bbbb", 40, "l", false);
    p.setup.hyphenate = true;
    const auto lines = p.brk();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].next_start, 8u);
    EXPECT_FALSE(lines[0].hyphenated);
    // Without a hyphenation service a long word breaks between letters with a hyphen, keeping
    // two letters before and after.
    ScopedProvider none(hyphenation_provider(), nullptr);
    Para h("xx abcdefgh", 40, "l", false);
    h.setup.hyphenate = true;
    const auto hl = h.brk();
    ASSERT_EQ(hl.size(), 2u);
    EXPECT_TRUE(hl[0].hyphenated);
    // "xx abcd" + "-" = 37.6 fits 40; "xx abcde-" = 42.6 does not.
    EXPECT_EQ(hl[0].next_start, 7u);
    EXPECT_EQ(h.consecutive, 0);  // the last line is not hyphenated
}

TEST(ParagraphBreaking, BothBreakersHyphenateAtPatternPoints) {
    if (hyph_patterns_folder().empty()) {
        const char* required = std::getenv("QV_REQUIRE_ASSETS");
        if (required && *required && std::string(required) != "0")
            FAIL() << "hyphenation patterns missing from the asset folder";
        GTEST_SKIP() << "hyphenation patterns not extracted (scripts/install-deps.sh)";
    }
    ScopedProvider patterns(hyphenation_provider(), &pattern_hyphenation_points);
    // hy-phen-ation: "xxxxxx hyphena-" (72.6) would fit 72.65 between letters, but the
    // patterns offer "xxxxxx hyphen-" (67.6).
    for (const bool paragraph_composer : {false, true}) {
        Para p("xxxxxx hyphenation", 72.65, "l", paragraph_composer);
        p.setup.hyphenate = true;
        p.setup.language = "en-US";
        const auto lines = p.brk();
        ASSERT_EQ(lines.size(), 2u) << paragraph_composer;
        EXPECT_EQ(lines[0].next_start, 13u) << paragraph_composer;
        EXPECT_TRUE(lines[0].hyphenated) << paragraph_composer;
        EXPECT_EQ(p.reason, DeclineReason::none);
    }
}

TEST(ParagraphBreaking, HyphenationZoneStopsRaggedHyphenation) {
    ScopedProvider none(hyphenation_provider(), nullptr);
    Para h("xxxxx abcdefgh", 50, "l", false);
    h.setup.hyphenate = true;
    EXPECT_TRUE(h.brk()[0].hyphenated);
    // The word begins at 27.6 of 50: a zone of 25 leaves it whole.
    Para z("xxxxx abcdefgh", 50, "l", false);
    z.setup.hyphenate = true;
    z.setup.hyphen_zone = 25;
    EXPECT_FALSE(z.brk()[0].hyphenated);
}

// Demerits of any break sequence by the breaker's own formula (no flagged breaks).
double demerits_of(const ComposerSetup& s, const std::vector<ComposedLine>& lines, bool* feasible) {
    double total = 0;
    int previous = 1;
    *feasible = true;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const bool last = k + 1 == lines.size();
        std::size_t sp = 0, cp = 0;
        s.counts(lines[k].start, lines[k].content_end, sp, cp);
        const LineJudgement j =
            judge_line(s, s.line_width(k, last),
                       s.natural_width(lines[k].start, lines[k].content_end, k), sp, cp,
                       last);
        if (!j.feasible) *feasible = false;
        total += line_demerits(s, j.ratio, false, 0, previous);
        previous = fitness_class(j.ratio);
    }
    return total;
}

// Total demerits of a paragraph's lines by the breaker's formula, hyphenated lines flagged.
double sequence_demerits(Para& p, const std::vector<ComposedLine>& lines) {
    ComposerSetup s;
    s.space_width = 2.6;
    s.size = 10;
    s.justified = p.setup.align.size() == 2;
    s.justify_last_line = p.setup.align == "ja";
    s.word_spacing_min = p.setup.word_spacing_min;
    s.word_spacing_max = p.setup.word_spacing_max;
    double total = 0;
    int previous = 1;
    std::int32_t flagged_run = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const ComposedLine& l = lines[k];
        std::size_t sp = 0;
        for (std::size_t i = l.start; i < l.content_end; ++i) sp += p.text[i] == ' ';
        const std::size_t cp = count_code_points(
            std::string_view(p.text).substr(l.start, l.content_end - l.start));
        const double w = measure_area_range(p.ctx, l.start, l.content_end) +
                         (l.hyphenated ? p.walk.default_hyphen_width : 0);
        const LineJudgement j =
            judge_line(s, p.line_width, w, sp, cp, k + 1 == lines.size());
        total += line_demerits(s, j.ratio, l.hyphenated, flagged_run, previous);
        previous = fitness_class(j.ratio);
        flagged_run = l.hyphenated ? flagged_run + 1 : 0;
    }
    return total;
}

std::string random_paragraph(std::mt19937& rng, int words) {
    std::uniform_int_distribution<int> len(1, 9);
    std::string out;
    for (int w = 0; w < words; ++w) {
        if (w) out += ' ';
        out += std::string(static_cast<std::size_t>(len(rng)), static_cast<char>('a' + w % 26));
    }
    return out;
}

// The breaker's setup over a paragraph's exact widths, fixed line width and spacing limits.
ComposerSetup breaker_setup(Para& p) {
    ComposerSetup s;
    const double width = p.line_width;
    s.line_width = [width](std::size_t, bool) { return width; };
    s.natural_width = [&p](std::size_t a, std::size_t b, std::size_t) {
        return measure_area_range(p.ctx, a, b);
    };
    s.counts = [&p](std::size_t a, std::size_t b, std::size_t& sp, std::size_t& cp) {
        sp = 0;
        for (std::size_t k = a; k < b; ++k) sp += p.text[k] == ' ';
        cp = b - a;
    };
    s.space_width = 2.6;
    s.size = 10;
    s.justified = is_justified_alignment(p.setup.align);
    s.word_spacing_min = p.setup.word_spacing_min;
    s.word_spacing_max = p.setup.word_spacing_max;
    s.balance_ragged = p.setup.balance_ragged;
    return s;
}

TEST(TotalFit, NeverWorseThanFeasibleGreedyOnRandomParagraphs) {
    std::mt19937 rng(34);
    int compared = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const std::string text = random_paragraph(rng, 4 + trial % 30);
        const double width = 60 + rng() % 200;
        const bool justified = trial % 2 == 1;
        Para greedy(text, width, justified ? "jl" : "l", false);
        greedy.setup.word_spacing_min = 80;
        greedy.setup.word_spacing_max = 200;
        const auto g = greedy.brk();
        Para total(text, width, justified ? "jl" : "l", true);
        total.setup = greedy.setup;
        total.setup.paragraph_composer = 1;
        const auto t = total.brk();
        if (total.reason != DeclineReason::none) continue;
        const ComposerSetup s = breaker_setup(total);
        bool greedy_ok = false, total_ok = false;
        const double dg = demerits_of(s, g, &greedy_ok);
        const double dt = demerits_of(s, t, &total_ok);
        EXPECT_TRUE(total_ok) << text << " @" << width;
        if (!greedy_ok) continue;
        ++compared;
        EXPECT_LE(dt, dg * (1 + 1e-12)) << text << " @" << width;
    }
    EXPECT_GT(compared, 50);
}

TEST(TotalFit, FindsTheLeastDemeritsOfEveryBreakSequence) {
    // Small paragraphs without hyphenation: every subset of the inter-word breaks is a break
    // sequence; the breaker must find the cheapest feasible one, and decline when none is.
    std::mt19937 rng(3434);
    int optimal = 0, infeasible = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const int count = 2 + trial % 9;
        const std::string text = random_paragraph(rng, count);
        const double width = 30.05 + rng() % 90;
        const bool justified = trial % 2 == 0;
        Para p(text, width, justified ? "jl" : "l", true);
        p.setup.word_spacing_min = 80;
        p.setup.word_spacing_max = 250;
        p.setup.balance_ragged = trial % 3 == 0;
        const std::vector<WordSpan> words = p.words();
        const std::vector<BreakCandidate> candidates =
            build_break_candidates(p.walk, words, text.size());
        const ComposerSetup s = breaker_setup(p);
        BreakResult r;
        const TotalFitDecline d = compose_paragraph_total_fit(r, candidates, s);

        double best = std::numeric_limits<double>::infinity();
        const std::size_t gaps = candidates.size() - 1;  // every candidate but the final
        for (std::uint32_t mask = 0; mask < (1u << gaps); ++mask) {
            double total = 0;
            int previous = 1;
            std::size_t start = 0;
            bool feasible = true;
            for (std::size_t c = 0; c <= gaps && feasible; ++c) {
                if (c < gaps && !(mask & (1u << c))) continue;
                const BreakCandidate& cand = candidates[c];
                std::size_t sp = 0, cp = 0;
                s.counts(start, cand.line_end, sp, cp);
                const LineJudgement j = judge_line(s, width, s.natural_width(start, cand.line_end, 0),
                                                   sp, cp, cand.final);
                feasible = j.feasible;
                total += line_demerits(s, j.ratio, false, 0, previous);
                previous = fitness_class(j.ratio);
                start = cand.next_start;
            }
            if (feasible) best = std::min(best, total);
        }
        if (std::isinf(best)) {
            ++infeasible;
            EXPECT_NE(d, TotalFitDecline::none) << text << " @" << width;
        } else {
            ++optimal;
            ASSERT_EQ(d, TotalFitDecline::none) << text << " @" << width;
            EXPECT_NEAR(r.total_demerits, best, 1e-9 * best) << text << " @" << width;
        }
    }
    EXPECT_GT(optimal, 100);
    EXPECT_GT(infeasible, 5);
}

TEST(ParagraphBreaking, ModelInvariantsOnRandomParagraphs) {
    ScopedProvider none(hyphenation_provider(), nullptr);
    std::mt19937 rng(3402);
    const char* aligns[] = {"l", "c", "r", "jl", "jc", "jr", "ja"};
    for (int trial = 0; trial < 400; ++trial) {
        std::string text = random_paragraph(rng, 1 + trial % 25);
        if (trial % 5 == 0) text.insert(text.size() / 2, "\xC2\xAD");
        if (trial % 7 == 0) text += " averyveryverylongwordindeed";
        // Off the sums of glyphs and spaces, so that no line is exactly full and rounding in
        // the piece sums cannot tip a decision.
        const double width = 20.05 + rng() % 150;
        const bool pcm = trial % 3 != 0;
        auto run = [&](bool piecewise) {
            Para p(text, width, aligns[trial % 7], pcm);
            p.setup.hyphenate = trial % 2 == 0;
            p.setup.word_spacing_min = 80;
            p.setup.word_spacing_max = 133;
            auto lines = p.brk(piecewise);
            return std::make_pair(std::move(lines), sequence_demerits(p, lines));
        };
        const auto [lines, demerits] = run(true);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().start, 0u) << text;
        EXPECT_EQ(lines.back().next_start, text.size()) << text;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const ComposedLine& l = lines[k];
            if (k + 1 < lines.size()) EXPECT_EQ(l.next_start, lines[k + 1].start) << text;
            EXPECT_LE(l.start, l.content_end);
            EXPECT_LE(l.content_end, l.next_start);
            EXPECT_EQ(l.line_in_paragraph, k);
            if (l.hyphenated) {
                std::int32_t removed = 0;
                const std::string shown = fragment_text(text, l.start, l.content_end, true, removed);
                EXPECT_EQ(shown.back(), '-');
                EXPECT_EQ(shown.find("\xC2\xAD"), std::string::npos);
            }
            // Lines of two or more words fit (greedy: naturally; total fit: after shrinking,
            // at most 20 % of each space).
            if (l.word_count >= 2) {
                std::int32_t removed = 0;
                const double w = idml::proxy::estimate_area_measure()(
                    fragment_text(text, l.start, l.content_end, l.hyphenated, removed),
                    AreaFont{"sans-serif", 10});
                std::size_t spaces = 0;
                for (std::size_t i = l.start; i < l.content_end; ++i) spaces += text[i] == ' ';
                EXPECT_LE(w - 0.52 * static_cast<double>(spaces), width + 1e-6)
                    << text << " line " << k;
            }
        }
        // Without the piecewise estimate the same lines: the estimate is additive. Total fit
        // may choose the other of two break sequences whose demerits tie (repeated letters make
        // mirror-image lines), as the last bits of the sums fall.
        const auto [exact_lines, exact_demerits] = run(false);
        if (breaks_of(lines) != breaks_of(exact_lines)) {
            EXPECT_TRUE(pcm) << text << " width " << width;
            EXPECT_NEAR(demerits, exact_demerits, 1e-9 * std::max(1.0, demerits)) << text;
        }
    }
}

}  // namespace
}  // namespace svgscene
