// Piecewise widths and fit tests. With the font-free estimate (additive, so pieces sum exactly)
// the estimate's answers must equal the exact ones; a measure that adds a fixed amount per call
// (as a kerning value does) makes the estimate wrong by a known amount, which shows when the
// margin protects an answer, when shaping is skipped, and what verification reports.
#include "text/composer/fit_tests.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/gfx/font_test_config.h"
#include "text/shaping/area_measuring.h"
#include "text/shaping/text_engine.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

// The starts of the word pieces of [from, to): a word with the spaces after it.
std::vector<std::size_t> piece_starts(const std::string& text, std::size_t from = 0,
                                      std::size_t to = std::string::npos) {
    to = std::min(to, text.size());
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < to; ++i)
        if (text[i] != ' ' && (i == from || text[i - 1] == ' ')) out.push_back(i);
    return out;
}

// A paragraph composition over `measure`, counting measuring calls.
struct Paragraph {
    std::string text;
    AreaFont font;
    AreaMeasureFn inner;
    AreaMeasureFn measure;
    int calls = 0;
    RangeMeasureContext ctx;
    PieceWidthTable table{&ctx};
    ExactWidthContext exact;
    std::vector<std::string> lines;

    Paragraph(std::string t, AreaMeasureFn m) : text(std::move(t)), inner(std::move(m)) {
        font.size = 10;
        measure = [this](const std::string& s, const AreaFont& f) {
            ++calls;
            return inner(s, f);
        };
        ctx.text = &text;
        ctx.font = &font;
        ctx.measure = &measure;
        exact.measure = &ctx;
        table.begin_paragraph(piece_starts(text), true, 2.5);
    }
    FitTests tests(bool verify) {
        FitTests f(table, exact);
        f.verify = verify;
        f.log = [this](const std::string& line) { lines.push_back(line); };
        return f;
    }
};

// The estimate plus `extra` per measured string: pieces summed over n strings overshoot by
// (n - 1) × extra.
AreaMeasureFn offset_estimate(double extra) {
    return [m = idml::proxy::estimate_area_measure(), extra](const std::string& s,
                                                            const AreaFont& f) {
        return m(s, f) + extra;
    };
}

TEST(PieceWidths, RangesFromPiecesAndTheCache) {
    Paragraph p("aaaa bbbb cccc dddd", idml::proxy::estimate_area_measure());
    EXPECT_EQ(p.table.piecewise_width(3, 3), 0);
    EXPECT_EQ(p.table.piece_index(0), 0u);
    EXPECT_EQ(p.table.piece_index(5), 1u);
    EXPECT_EQ(p.table.piece_index(9), 1u);
    EXPECT_EQ(p.table.piece_index(99), 3u);
    // Inside one piece: measured exactly, once.
    EXPECT_DOUBLE_EQ(p.table.piecewise_width(6, 8), 10);
    const int after_one = p.calls;
    EXPECT_DOUBLE_EQ(p.table.piecewise_width(6, 8), 10);
    EXPECT_EQ(p.calls, after_one);
    EXPECT_FALSE(p.table.prefix_built);
    // Across pieces the estimate equals the exact width of an additive measure.
    for (auto [s, e] : {std::pair{0, 19}, {2, 17}, {5, 14}, {0, 5}, {7, 12}})
        EXPECT_DOUBLE_EQ(p.table.piecewise_width(s, e), measure_area_range(p.ctx, s, e)) << s;
    EXPECT_TRUE(p.table.prefix_built);
    EXPECT_EQ(p.table.prefix_sums.size(), 4u);
    // A range over many pieces costs at most two new measurements once the sums exist.
    const int before = p.calls;
    (void)p.table.piecewise_width(1, 18);
    EXPECT_LE(p.calls - before, 2);
}

TEST(PieceWidths, TheProfileCountsHitsAndMisses) {
    Paragraph p("aaaa bbbb cccc", idml::proxy::estimate_area_measure());
    ComposeProfile profile;
    PieceWidthTable table(&p.ctx, &profile);
    table.begin_paragraph(piece_starts(p.text), true, 2.5);
    (void)table.cached_range_width(0, 4);
    (void)table.cached_range_width(0, 4);
    (void)table.piecewise_width(0, 14);  // pieces 0 and 1 for the sums, then the tail
    EXPECT_EQ(profile.range_cache_misses, 4u);
    EXPECT_EQ(profile.range_cache_hits, 1u);
    EXPECT_GE(profile.range_measure_ms, 0);
}

TEST(PieceWidths, ThePhaseSendsWidthsToPrepOrSearch) {
    Paragraph p("aaaa bbbb cccc", idml::proxy::estimate_area_measure());
    ComposeProfile profile;
    PieceWidthTable table(&p.ctx, &profile);
    table.begin_paragraph(piece_starts(p.text), true, 2.5);
    {
        const ProfilePhaseScope search(&profile, ProfilePhase::search);
        (void)table.piecewise_width(0, 14);  // the sums measure two pieces, the search the tail
        (void)table.piecewise_width(0, 14);  // the tail again, from the cache
        EXPECT_EQ(profile.phase, ProfilePhase::search);
    }
    EXPECT_EQ(profile.phase, ProfilePhase::none);
    (void)table.cached_range_width(1, 3);  // neither: counted only in the totals
    (void)table.cached_range_width(1, 3);
    const struct {
        const char* field;
        std::uint64_t got, want;
    } cases[] = {
        {"prep", profile.widths_prep, 2},        {"search", profile.widths_search, 1},
        {"hits", profile.hits, 1},               {"misses", profile.range_cache_misses, 4},
        {"all hits", profile.range_cache_hits, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.field;
    EXPECT_GE(profile.pieces_ms, 0);
    EXPECT_GE(profile.search_w_ms, 0);
    EXPECT_LE(profile.search_w_ms, profile.range_measure_ms);
}

TEST(PieceWidths, TheCacheIsKeyedByAreaOffsetsAcrossParagraphs) {
    Paragraph p("ab cd\nab cd", idml::proxy::estimate_area_measure());
    p.table.begin_paragraph(piece_starts(p.text, 0, 5), true, 2.5);
    (void)p.table.cached_range_width(0, 2);
    p.table.begin_paragraph(piece_starts(p.text, 6, 11), true, 2.5);
    const int before = p.calls;
    EXPECT_DOUBLE_EQ(p.table.cached_range_width(6, 8), 10);
    EXPECT_EQ(p.calls, before + 1) << "the second paragraph's piece is its own entry";
    EXPECT_EQ(p.table.range_cache.size(), 2u);
}

TEST(FitTests, TheMarginDecidesWhenShapingIsSkipped) {
    // Four pieces of 5 × 5 + 2.6 = 27.6 plus 1 per measured string: the estimate of the whole
    // line sums four pieces (+4) while the exact width measures once (+1): 3 too wide.
    Paragraph p("aaaaa bbbbb ccccc ddddd", offset_estimate(1));
    const double exact = measure_area_range(p.ctx, 0, 23);
    EXPECT_DOUBLE_EQ(exact, 4 * 25 + 3 * 2.6 + 1);
    EXPECT_DOUBLE_EQ(p.table.piecewise_width(0, 23), exact + 3);
    FitTests f = p.tests(false);

    // Estimate 3 over the limit (|c| = 3 > 2.5): "does not fit", nothing shaped.
    LazyExactWidth lazy(p.exact, 0, 23, true);
    const int before = p.calls;
    EXPECT_TRUE(f.overflows(0, 23, exact, lazy));
    EXPECT_FALSE(lazy.measured());
    EXPECT_EQ(p.calls, before);
    // Estimate 2 over (|c| = 2 <= 2.5): shaped exactly, and it fits.
    LazyExactWidth lazy2(p.exact, 0, 23, true);
    EXPECT_FALSE(f.overflows(0, 23, exact + 1, lazy2));
    EXPECT_TRUE(lazy2.measured());
    // The decisive answer was wrong here (the line is exactly `exact` wide and fits): this is
    // what verification reports as a flip, and then answers exactly.
    FitTests v = p.tests(true);
    LazyExactWidth lazy3(p.exact, 0, 23, true);
    EXPECT_FALSE(v.overflows(0, 23, exact, lazy3));
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_EQ(p.lines[0],
              "fit-verify: [0,23) pieces=111.800000 exact=108.800000 delta=3.000000 "
              "threshold=108.800000 margin=2.5000 FLIP \"aaaaa bbbbb ccccc ddddd\"\n");
}

TEST(FitTests, VerificationLinesAndTheirLimits) {
    std::string text;
    for (int i = 0; i < 20; ++i) text += "word ";
    Paragraph p(text, offset_estimate(0.5));
    p.ctx.base = 1000;  // lines show story offsets
    FitTests v = p.tests(true);
    const std::size_t end = text.size() - 1;
    const double exact = measure_area_range(p.ctx, 0, end);
    // The estimate is 9.5 too wide. Against a limit 5 below the exact width it is decisive and
    // right, but far from the exact width: a line without FLIP.
    LazyExactWidth lazy(p.exact, 0, end, true);
    EXPECT_TRUE(v.overflows(0, end, exact - 5, lazy));
    ASSERT_EQ(p.lines.size(), 1u);
    EXPECT_NE(p.lines[0].find("[1000,1099) "), std::string::npos) << p.lines[0];
    EXPECT_EQ(p.lines[0].find(" FLIP"), std::string::npos);
    const std::size_t quote = p.lines[0].find('"');
    EXPECT_EQ(p.lines[0].substr(quote), "\"" + text.substr(0, 60) + "\"\n") << "60 bytes at most";
    // A close estimate logs nothing.
    p.lines.clear();
    p.table.fit_margin = 100;
    EXPECT_TRUE(v.hyphen_overflows(0, 9, 3, measure_area_range(p.ctx, 0, 9) + 2.9));
    EXPECT_TRUE(p.lines.empty());
}

TEST(FitTests, EmptyRangesAndNoEstimateAnswerExactly) {
    Paragraph p("aaaaa bbbbb", offset_estimate(1));
    FitTests f = p.tests(false);
    LazyExactWidth lazy(p.exact, 4, 4, true);
    EXPECT_FALSE(f.overflows(4, 4, 0, lazy));
    EXPECT_TRUE(lazy.measured()) << "an empty range is answered from the exact width";
    p.table.fit_by_pieces = false;
    const double w = measure_area_range(p.ctx, 0, 11);
    LazyExactWidth l2(p.exact, 0, 11, true);
    EXPECT_FALSE(f.overflows(0, 11, w, l2));
    LazyExactWidth l3(p.exact, 0, 11, true);
    EXPECT_TRUE(f.overflows(0, 11, w - 0.01, l3));
    EXPECT_TRUE(f.hyphen_overflows(0, 5, 1, measure_area_range(p.ctx, 0, 5) + 0.5));
    // Ragged: a line of width w in 40 with a zone of 10 reaches the zone when 40 - w <= 10.
    EXPECT_TRUE(f.reaches_zone(0, 5, measure_area_range(p.ctx, 0, 5) + 10, 10));
    EXPECT_FALSE(f.reaches_zone(0, 5, measure_area_range(p.ctx, 0, 5) + 10.5, 10));
}

TEST(FitTests, LastFittingBreakAndTabLines) {
    Paragraph p("aa bb cc dd", idml::proxy::estimate_area_measure());
    FitTests f = p.tests(false);
    const std::vector<std::size_t> candidates{3, 6, 9, 11};
    // [0, 6) = 4 × 5 + 2 × 2.6 = 25.2; [0, 9) = 37.8.
    EXPECT_EQ(f.last_fitting_break(candidates, 0, 30, 0, true), std::optional<std::size_t>(6));
    EXPECT_EQ(f.last_fitting_break(candidates, 0, 5, 0, true), std::nullopt);
    EXPECT_EQ(f.last_fitting_break(candidates, 0, 100, 6, true), std::optional<std::size_t>(11));
    EXPECT_EQ(f.last_fitting_break(candidates, 0, 30, 6, true), std::nullopt)
        << "candidates at or before the position are passed over";

    // With tabs the line is laid out from its start position; the layout here jumps to 100.
    ParaSetup setup;
    setup.indent_left = 10;
    setup.indent_first = 5;
    p.exact.uses_tabs = true;
    p.exact.setup = &setup;
    p.exact.area_left = 20;
    p.exact.drop_cap_offset = 7;
    std::vector<double> origins;
    p.exact.tab_layout_end = [&](std::size_t, std::size_t, double x0) {
        origins.push_back(x0);
        return 100.0;
    };
    EXPECT_DOUBLE_EQ(exact_line_width(p.exact, 0, 5, true), 100 - 42);
    EXPECT_DOUBLE_EQ(exact_line_width(p.exact, 0, 5, false), 100 - 30);
    p.exact.has_marker = true;
    p.exact.marker_end = 55;
    EXPECT_DOUBLE_EQ(exact_line_width(p.exact, 0, 5, false), 100 - 55);
    EXPECT_DOUBLE_EQ(exact_line_width(p.exact, 0, 5, true), 100 - 42);
    EXPECT_EQ(origins, (std::vector<double>{42, 30, 55, 42}));
}

TEST(FitTests, Configuration) {
    std::string text = "ab cd";
    AreaFont font;
    font.size = 10;
    AreaMeasureFn m = idml::proxy::estimate_area_measure();
    RangeMeasureContext ctx;
    ctx.text = &text;
    ctx.font = &font;
    ctx.measure = &m;
    FitConfigInput in;
    in.has_words = true;
    in.area_font = &font;
    in.paragraph_end = 5;
    in.compose_piecewise = true;
    in.fit_pieces = true;
    FitConfig c = fit_configuration(in, ctx);
    EXPECT_TRUE(c.piecewise && c.fit_by_pieces);
    EXPECT_DOUBLE_EQ(c.fit_margin, 2.5);
    in.fit_pieces = false;
    c = fit_configuration(in, ctx);
    EXPECT_TRUE(c.piecewise && !c.fit_by_pieces);
    in.fit_pieces = true;
    in.uses_tabs = true;
    EXPECT_FALSE(fit_configuration(in, ctx).fit_by_pieces);
    in.uses_tabs = false;
    in.on_grid = true;
    EXPECT_FALSE(fit_configuration(in, ctx).fit_by_pieces);
    in.on_grid = false;
    in.compose_piecewise = false;
    EXPECT_FALSE(fit_configuration(in, ctx).piecewise);
    in.compose_piecewise = true;
    font.kern_value = 5;
    EXPECT_FALSE(fit_configuration(in, ctx).piecewise) << "kerning joins the pieces";
    font.kern_value = 0;
    font.small_caps = true;
    EXPECT_FALSE(fit_configuration(in, ctx).piecewise);
    font.small_caps = false;
    in.has_words = false;
    EXPECT_FALSE(fit_configuration(in, ctx).piecewise);
    in.has_words = true;
    // Rich text: only through both hooks and a plain paragraph (asked with story offsets).
    AreaStyleHooks hooks;
    in.rich = true;
    in.hooks = &hooks;
    ctx.base = 50;
    EXPECT_FALSE(fit_configuration(in, ctx).piecewise);
    std::pair<std::size_t, std::size_t> asked;
    hooks.plain_range = [&](std::size_t s, std::size_t e) {
        asked = {s, e};
        return true;
    };
    EXPECT_FALSE(fit_configuration(in, ctx).piecewise) << "no run-key hook";
    hooks.run_key = [](std::size_t, std::size_t, AreaRunKey&) { return true; };
    EXPECT_TRUE(fit_configuration(in, ctx).piecewise);
    EXPECT_EQ(asked, (std::pair<std::size_t, std::size_t>{50, 55}));
}

// Random paragraphs and widths: with the estimate as the measure the piecewise answers equal the
// exact answers, so verification reports nothing at all.
TEST(FitTests, DifferentialWithTheEstimate) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        std::string text;
        const int words = 3 + static_cast<int>(rng() % 40);
        for (int w = 0; w < words; ++w) {
            if (w) text += std::string(1 + rng() % 2, ' ');
            const int letters = 1 + static_cast<int>(rng() % 9);
            for (int k = 0; k < letters; ++k) {
                if (rng() % 5 == 0) {
                    text += "\xC3\xA9";  // two bytes, one character
                } else {
                    text += static_cast<char>('a' + rng() % 26);
                }
            }
        }
        Paragraph p(text, idml::proxy::estimate_area_measure());
        FitTests v = p.tests(true);
        FitTests q = p.tests(false);
        const auto starts = piece_starts(text);
        for (std::size_t a = 0; a < starts.size(); a += 3) {
            for (std::size_t b = a + 1; b <= starts.size(); ++b) {
                const std::size_t last = b < starts.size() ? starts[b] : text.size();
                const double limit = static_cast<double>(rng() % 300);
                LazyExactWidth l1(p.exact, starts[a], last, a == 0);
                LazyExactWidth l2(p.exact, starts[a], last, a == 0);
                const bool exact = measure_area_range(p.ctx, starts[a], last) > limit;
                EXPECT_EQ(q.overflows(starts[a], last, limit, l1), exact);
                EXPECT_EQ(v.overflows(starts[a], last, limit, l2), exact);
            }
        }
        EXPECT_TRUE(p.lines.empty()) << p.lines.front();
    }
}

// With the text engine the estimate ignores kerning across pieces: count the flips, and check
// that the verified answers are the exact ones whatever the estimate said.
TEST(FitTests, DifferentialWithTheTextEngine) {
    qv::test::use_test_fontconfig();
    TextEngine engine;
    ASSERT_TRUE(engine.is_usable());
    const std::string text =
        "AVAST To Wayward yards, Lo! Tavern VAT away; Yoyo WAVY type, Fly off: ToTo AWAY we go "
        "and eat Täffy by the Wall of Yore.";
    Paragraph p(text, area_measure_with(&engine));
    p.font.family = "DejaVu Sans";
    p.font.size = 12;
    p.table.fit_margin = 0.25 * 12;
    FitTests v = p.tests(true);
    const auto starts = piece_starts(text);
    int disagreements = 0;
    for (std::size_t b = 1; b <= starts.size(); ++b) {
        const std::size_t last = b < starts.size() ? starts[b] : text.size();
        const double exact = measure_area_range(p.ctx, 0, last);
        for (double delta : {-4.0, -3.1, -1.0, 0.0, 1.0, 3.1, 4.0}) {
            LazyExactWidth lazy(p.exact, 0, last, true);
            EXPECT_EQ(v.overflows(0, last, exact + delta, lazy), exact > exact + delta);
        }
    }
    for (const std::string& line : p.lines)
        if (line.find(" FLIP") != std::string::npos) ++disagreements;
    RecordProperty("flips", disagreements);
}

}  // namespace
}  // namespace svgscene
