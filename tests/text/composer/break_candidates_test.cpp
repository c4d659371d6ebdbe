// Where words break: exceptions, soft and explicit hyphens, the hyphenation provider or letter
// boundaries, the choice of a break under the hyphenation limits, dictionary breaks, drop caps
// and paragraph bounds.
#include "text/composer/break_candidates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/text/composer/scoped_provider.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

struct Walk {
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

    explicit Walk(std::string t) : text(std::move(t)) {
        font.size = 10;
        ctx.text = &text;
        ctx.font = &font;
        ctx.measure = &measure;
        exact.measure = &ctx;
        fits.verify = false;
        walk.text = &text;
        walk.attrs = &attrs;
        walk.measure = &ctx;
        walk.setup = &setup;
        walk.default_hyphen_width = 3;
    }
    std::vector<BreakPoint> all() { return break_candidates(walk, 0, text.size()); }
};

using Points = std::vector<BreakPoint>;

TEST(BreakCandidates, RulesInTheirOrder) {
    ScopedProvider none(hyphenation_provider(), nullptr);
    // Exceptions win over soft hyphens; listed positions only, lowered A-Z lookup.
    Walk ex("Re\xC2\xAD" "cord");
    ex.walk.paragraph_has_soft_hyphen = true;
    ex.attrs.hyphen_exceptions =
        std::make_shared<HyphenExceptionMap>(HyphenExceptionMap{{"re\xC2\xAD" "cord", {0, 4, 40}}});
    EXPECT_EQ(ex.all(), (Points{{4, true}}));
    // Soft hyphens alone when there are some.
    Walk soft("re\xC2\xAD" "cord");
    soft.walk.paragraph_has_soft_hyphen = true;
    EXPECT_EQ(soft.all(), (Points{{4, true}}));
    // Explicit hyphens without a hyphen, none for a leading one, then letter boundaries.
    Walk mail("e-mail");
    mail.setup.hyq_switch = true;
    EXPECT_EQ(mail.all(), (Points{{2, false}}));
    Walk lead("-abc");
    lead.setup.hyq_switch = true;
    EXPECT_EQ(lead.all(), Points{});
    Walk abc("abc");
    EXPECT_EQ(abc.all(), (Points{{1, true}, {2, true}}));
    abc.setup.hyq_switch = true;
    EXPECT_EQ(abc.all(), Points{});
    // A provider replaces the letter boundaries; explicit hyphens stay, one per offset.
    ScopedProvider some(hyphenation_provider(), [](const std::string& w, const std::string&) {
        return std::vector<std::size_t>{2, 1, w.size()};
    });
    Walk both("e-mail");
    EXPECT_EQ(both.all(), (Points{{1, true}, {2, false}}));
    // No-break ranges drop candidates inside them.
    Walk held("abcd");
    AreaStyleHooks hooks;
    hooks.no_break_ranges = {{2, 4}};
    held.ctx.hooks = &hooks;
    EXPECT_EQ(held.all(), (Points{{1, true}}));
}

TEST(BreakCandidates, HyphenationChoiceUnderTheLimits) {
    ScopedProvider none(hyphenation_provider(), nullptr);
    Walk w("abcdef");
    w.setup.hyphenate = true;
    w.setup.hyphen_before = 2;
    w.setup.hyphen_after = 3;
    // Only after "ab" and "abc" qualify; with room for everything the later one wins.
    auto choice = choose_hyphenation_break(w.walk, w.fits, 0, 6, 0, 1000, false, 0);
    ASSERT_TRUE(choice.offset);
    EXPECT_EQ(*choice.offset, 3u);
    EXPECT_TRUE(choice.hyphen);
    // "ab" + hyphen (3) = 13 fits 14; "abc" + hyphen = 18 does not.
    choice = choose_hyphenation_break(w.walk, w.fits, 0, 6, 0, 14, false, 0);
    ASSERT_TRUE(choice.offset);
    EXPECT_EQ(*choice.offset, 2u);
    struct Row {
        const char* name;
        std::function<void(Walk&)> change;
        bool last_word = false;
        std::int32_t consecutive = 0;
    };
    const Row refusals[] = {
        {"off", [](Walk& x) { x.setup.hyphenate = false; }},
        {"last word", [](Walk& x) { x.setup.hyphen_last_word = false; }, true},
        {"capital", [](Walk& x) { x.text[0] = 'A'; x.setup.hyphen_capitalized = false; }},
        {"ladder", [](Walk& x) { x.setup.hyphen_ladder = 2; }, false, 2},
        {"short word", [](Walk& x) { x.setup.hyphen_min_word = 7; }},
        {"nothing fits", [](Walk& x) { x.setup.hyphen_before = 1; }, false, 0},
    };
    for (const Row& row : refusals) {
        Walk r("abcdef");
        r.setup = w.setup;
        row.change(r);
        const double width = std::string(row.name) == "nothing fits" ? 5 : 1000;
        const auto c =
            choose_hyphenation_break(r.walk, r.fits, 0, 6, 0, width, row.last_word, row.consecutive);
        EXPECT_FALSE(c.offset) << row.name;
    }
    // A ragged line whose text already reaches the zone keeps the word whole.
    Walk zone("xxxx abcdef");
    zone.setup = w.setup;
    zone.setup.hyphen_zone = 30;
    EXPECT_FALSE(choose_hyphenation_break(zone.walk, zone.fits, 5, 11, 0, 50, false, 0).offset);
    zone.setup.align = "jl";
    EXPECT_TRUE(choose_hyphenation_break(zone.walk, zone.fits, 5, 11, 0, 50, false, 0).offset);
}

TEST(BreakCandidates, HyphenWidthFromTheFontBeforeTheBreak) {
    Walk w("abcd");
    EXPECT_EQ(hyphen_width_at(w.walk, 2), 3);  // no hooks: the default
    AreaStyleHooks hooks;
    hooks.measure_range = [](std::size_t, std::size_t, const AreaFont&) { return 0.0; };
    hooks.line_height = hooks.measure_range;
    AreaFont big;
    big.size = 20;
    hooks.font_at = [&](std::size_t at) { return at < 2 ? big : AreaFont{}; };
    w.ctx.hooks = &hooks;
    w.ctx.hooks_on = true;
    EXPECT_DOUBLE_EQ(hyphen_width_at(w.walk, 2), 10);  // "-" at 20 pt
    EXPECT_EQ(hyphen_width_at(w.walk, 0), 3);
    EXPECT_EQ(hyphen_width_at(w.walk, 5), 3);
}

TEST(BreakCandidates, DictionaryBreaksAskedOncePerRange) {
    const std::string thai = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA";
    int asked = 0;
    ScopedProvider words(word_break_provider(), [&](const std::string&, const std::string&) {
        ++asked;
        return std::vector<std::size_t>{6};
    });
    Walk w("ab " + thai);
    EXPECT_EQ(dictionary_breaks(w.walk, 3, w.text.size()), std::vector<std::size_t>{9});
    EXPECT_EQ(dictionary_breaks(w.walk, 3, w.text.size()), std::vector<std::size_t>{9});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dictionary_breaks(w.walk, 0, 2).empty());  // no such script in "ab"
    EXPECT_EQ(asked, 1);
}

TEST(BreakCandidates, DropCaps) {
    const AreaMeasureFn measure = idml::proxy::estimate_area_measure();
    ParaSetup s;
    s.drop_cap_chars = 1;
    s.drop_cap_lines = 3;
    s.leading = 12;
    AreaFont font;
    const DropCapRecord d = drop_cap_record("Abc def", 0, 7, s, font, 10, measure);
    ASSERT_TRUE(d.enabled);
    EXPECT_DOUBLE_EQ(d.size, 40);
    EXPECT_DOUBLE_EQ(d.width, 20);  // one glyph at 40 pt
    EXPECT_EQ(d.end, 1u);
    EXPECT_EQ(d.lines, 3);
    EXPECT_EQ(drop_cap_line_offset(d, 0, s, 5), 20);
    s.indent_first = 2;
    EXPECT_EQ(drop_cap_line_offset(d, 2, s, 5), 27);
    EXPECT_EQ(drop_cap_line_offset(d, 3, s, 5), 0);
    EXPECT_FALSE(drop_cap_record("A", 0, 1, s, font, 10, measure).enabled);
    EXPECT_FALSE(drop_cap_record("A  \t", 0, 4, s, font, 10, measure).enabled);
    s.drop_cap_lines = 1;
    EXPECT_FALSE(drop_cap_record("Abc def", 0, 7, s, font, 10, measure).enabled);
}

TEST(BreakCandidates, ParagraphBoundsGapsAndLeading) {
    const std::string text = "a\n\nbc";
    ParagraphFinder f(&text);
    ASSERT_TRUE(f.paragraph_bounds_through(2));
    EXPECT_EQ(f.start(1), 2u);
    EXPECT_EQ(f.end(1), 2u);
    EXPECT_EQ(f.start(2), 3u);
    EXPECT_EQ(f.end(2), 5u);
    EXPECT_FALSE(f.paragraph_bounds_through(3));
    const std::string empty;
    ParagraphFinder e(&empty);
    EXPECT_TRUE(e.paragraph_bounds_through(0));
    EXPECT_FALSE(e.paragraph_bounds_through(1));
    const std::string trailing = "ab\n";
    ParagraphFinder t(&trailing);
    ASSERT_TRUE(t.paragraph_bounds_through(1));
    EXPECT_EQ(t.start(1), 3u);
    EXPECT_EQ(t.end(1), 3u);

    AreaAttrs attrs;
    attrs.blocks = {{4, 30}};
    EXPECT_EQ(block_at(attrs, 4), 30);
    EXPECT_FALSE(block_at(attrs, 3));
    EXPECT_TRUE(block_inside(attrs, 3, 5));
    EXPECT_FALSE(block_inside(attrs, 4, 5));

    ParaSetup s;
    s.leading = 15;
    EXPECT_EQ(paragraph_leading(s, 10), 15);
    for (const double bad : {0.0, -5.0, std::nan("")}) {
        s.leading = bad;
        EXPECT_EQ(paragraph_leading(s, 10), 12) << bad;
    }
    s.auto_leading = true;
    EXPECT_DOUBLE_EQ(paragraph_leading(s, 11.11), 13.33);
    EXPECT_EQ(paragraph_leading(s, 0), 12);
}

TEST(BreakCandidates, RunKeyAskedOnceAndMerged) {
    Walk w("abcdef");
    AreaFont a, b;
    b.size = 20;
    int asked = 0;
    const RangeRunKey::PlainBuilder plain = [&](std::size_t, std::size_t, AreaRunKey& key) {
        ++asked;
        key.fonts = {{0, a}, {2, a}, {4, b}};
        return true;
    };
    RangeRunKey key;
    const auto& got = key.get(w.walk, 0, 6, false, plain);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->fonts.size(), 2u);  // the equal neighbours merged into the first
    EXPECT_EQ(got->fonts[1].first, 4u);
    (void)key.get(w.walk, 0, 6, false, plain);
    EXPECT_EQ(asked, 1);
    // Rich text asks the hooks over story offsets.
    AreaStyleHooks hooks;
    std::size_t from = 0;
    hooks.run_key = [&](std::size_t s, std::size_t, AreaRunKey&) {
        from = s;
        return true;
    };
    w.ctx.hooks = &hooks;
    w.ctx.base = 100;
    RangeRunKey rich;
    EXPECT_TRUE(rich.get(w.walk, 2, 6, true, plain));
    EXPECT_EQ(from, 102u);
    hooks.run_key = [](std::size_t, std::size_t, AreaRunKey&) { return false; };
    RangeRunKey refused;
    EXPECT_FALSE(refused.get(w.walk, 2, 6, true, plain));
}

}  // namespace
}  // namespace svgscene
