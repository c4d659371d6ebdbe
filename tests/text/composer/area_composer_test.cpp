// The horizontal area composer end to end with the font-free estimate (a glyph half an em, a
// space 0.26 em): empty texts and paragraphs, the placeholder, overflow and where the next area
// starts, justified paragraph-composer lines, drop caps, keep options and reserved gaps.
#include "text/composer/area_composer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <thread>

#include "text/composer/composer_switches.h"
#include "text/composer/vertical_composer.h"
#include "text/story/width_estimate.h"

namespace svgscene {
namespace {

struct Area {
    AreaAttrs attrs;
    AreaFrame frame{0, 0, 100, 200};
    AreaMeasureFn measure = idml::proxy::estimate_area_measure();

    Area() {
        attrs.font.size = 10;
        attrs.leading = 12;
    }
    AreaReflow run(const std::string& text) {
        return reflow_area_horizontal(text, frame, attrs, measure, nullptr, nullptr, nullptr);
    }
};

std::vector<std::string> texts(const AreaReflow& r) {
    std::vector<std::string> out;
    for (const AreaTspan& l : r.lines) out.push_back(l.text);
    return out;
}

}  // namespace

TEST(AreaComposer, EmptyTextsAndParagraphs) {
    Area a;
    AreaReflow r = a.run("");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_FALSE(r.placeholder);
    EXPECT_DOUBLE_EQ(r.lines[0].y, 8);  // 0.8 of the size
    EXPECT_FALSE(r.overflowed);

    r = a.run("abc\n");
    EXPECT_EQ(texts(r), (std::vector<std::string>{"abc", ""}));
    EXPECT_EQ(r.lines[1].text_start, 4u);

    a.attrs.continued = true;
    r = a.run("\nabc");
    EXPECT_EQ(texts(r), (std::vector<std::string>{"abc"}));
}

TEST(AreaComposer, PlaceholderWhenNothingFits) {
    Area a;
    a.frame.height = 5;  // the first baseline (8) lies below
    const AreaReflow r = a.run("abc def");
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_TRUE(r.placeholder);
    EXPECT_TRUE(r.overflowed);
    EXPECT_EQ(r.overflow_offset, 0u);
    EXPECT_EQ(r.lines[0].line_font_size, 10);
    EXPECT_EQ(r.lines[0].line_height, 12);
}

TEST(AreaComposer, OverflowOffsetIsWhereTheNextAreaStarts) {
    Area a;
    a.frame.height = 30;  // baselines 8 and 20 fit, 32 does not
    const std::string text = "aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll";
    const AreaReflow r = a.run(text);
    ASSERT_TRUE(r.overflowed);
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(r.lines.size(), 2u);
    EXPECT_EQ(r.overflow_offset, r.lines.back().next_start);
    // The next area composes the rest from there.
    const AreaReflow rest = a.run(text.substr(r.overflow_offset));
    EXPECT_EQ(rest.lines.front().text_start, 0u);
    for (std::size_t i = 1; i < r.lines.size(); ++i)
        EXPECT_EQ(r.lines[i].text_start, r.lines[i - 1].next_start);
}

TEST(AreaComposer, JustifiedParagraphComposerFillsItsLines) {
    Area a;
    AreaParaOverride o;
    o.align = "jl";
    o.paragraph_composer = true;
    o.word_spacing_min = 80;
    o.word_spacing_max = 400;
    a.attrs.para_overrides = {o};
    const AreaReflow r = a.run("aaa bb cccc dd eee ffff gg hhh iiii jj kkk llll");
    ASSERT_GE(r.lines.size(), 3u);
    EXPECT_EQ(r.counters.composed_paragraphs, 1u);
    EXPECT_EQ(r.counters.declined_paragraphs, 0u);
    for (std::size_t i = 0; i + 1 < r.lines.size(); ++i) {
        const AreaTspan& l = r.lines[i];
        EXPECT_NE(l.word_spacing_extra, 0) << i;
        EXPECT_GE(l.word_spacing_extra, 2.6 * -0.2 - 1e-9) << i;
        EXPECT_LE(l.word_spacing_extra, 2.6 * 3 + 1e-9) << i;
        EXPECT_NEAR(l.justify_remainder, 0, 1e-6) << i;
    }
    EXPECT_EQ(r.lines.back().word_spacing_extra, 0);
}

TEST(AreaComposer, DropCapAndKeepWithNext) {
    Area a;
    AreaParaOverride drop;
    drop.drop_cap_characters = 1;
    drop.drop_cap_lines = 2;
    a.attrs.para_overrides = {drop};
    AreaReflow r = a.run("Once upon a time there was a drop cap in this paragraph");
    ASSERT_EQ(r.drop_caps.size(), 1u);
    EXPECT_EQ(r.lines[0].text, "O");
    EXPECT_EQ(r.lines[0].drop_cap, 2);
    EXPECT_NEAR(r.lines[1].x, r.drop_caps[0].width, 1e-9);

    Area k;
    k.frame.height = 30;  // two lines
    AreaParaOverride plain, heading;
    heading.keep_with_next = 1;
    k.attrs.para_overrides = {plain, heading, plain};
    r = k.run("one\nhead\nbody text");
    EXPECT_EQ(texts(r), (std::vector<std::string>{"one"}));
    EXPECT_EQ(r.pulled_back_lines, 1u);
    EXPECT_EQ(r.overflow_offset, 4u);
}

TEST(AreaComposer, ReservedGapAtAParagraphEnd) {
    Area a;
    a.attrs.blocks = {{3, 50}};
    const AreaReflow r = a.run("abc\ndef");
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_EQ(r.lines[1].text, "");
    // The line after the gap: the gap line at 8 - 8 + 12 + 50 = 62 under the first baseline.
    EXPECT_GT(r.lines[2].y, r.lines[0].y + 50);
}

}  // namespace svgscene

namespace svgscene {

TEST(AreaComposer, ComposingTwiceWithAMemoGivesTheSameArea) {
    Area a;
    AreaParaOverride justified;
    justified.align = "jl";
    justified.paragraph_composer = true;
    justified.word_spacing_max = 400;
    a.attrs.para_overrides = {justified, {}, justified};
    const std::string text =
        "aaa bb cccc dd eee ffff gg hhh iiii jj kkk llll\nshort\nmm nnn oooo pp qqq rrrr ss";
    AreaParaMemo memo;
    const AreaReflow first =
        reflow_area_horizontal(text, a.frame, a.attrs, a.measure, nullptr, nullptr, &memo);
    EXPECT_EQ(memo.hits, 0u);
    EXPECT_EQ(memo.inserts, 3u);
    const AreaReflow second =
        reflow_area_horizontal(text, a.frame, a.attrs, a.measure, nullptr, nullptr, &memo);
    EXPECT_EQ(memo.hits, 3u);
    EXPECT_EQ(second, first);
    // Under OVRA_PARA_MEMO_VERIFY every hit is composed again, and none differs.
    EXPECT_EQ(memo.verified, para_memo_verify_enabled() ? 3u : 0u);
    EXPECT_EQ(memo.mismatched, 0u);
    EXPECT_EQ(second, a.run(text));

    // Another width is composed again.
    a.frame.width = 90;
    const AreaReflow narrower =
        reflow_area_horizontal(text, a.frame, a.attrs, a.measure, nullptr, nullptr, &memo);
    EXPECT_EQ(memo.hits, 3u);
    EXPECT_EQ(narrower, a.run(text));
}

}  // namespace svgscene

namespace svgscene {

TEST(AreaComposer, WrapObstaclesSplitBandsAndJustifyVertically) {
    Area a;
    a.frame = {0, 0, 200, 100};
    // A pillar in the middle: two spans on every band.
    a.attrs.wrap_shapes = {{90, 0, 20, 100}};
    AreaReflow r = a.run("aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn");
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[0].y, r.lines[1].y);
    EXPECT_LT(r.lines[0].x, 90);
    EXPECT_GE(r.lines[1].x, 110);
    EXPECT_EQ(r.lines[1].text_start, r.lines[0].next_start);

    // An obstacle outside the content box: composed as a plain area, top-aligned.
    Area outside;
    outside.attrs.valign = "bottom";
    outside.attrs.wrap_shapes = {{500, 500, 10, 10}};
    r = outside.run("abc");
    EXPECT_DOUBLE_EQ(r.lines[0].y, 8);
    EXPECT_FALSE(r.vertical_justification.applied);

    for (const std::string mode : {"center", "bottom", "justify"}) {
        Area v;
        v.frame = {0, 0, 200, 100};
        v.attrs.valign = mode;
        v.attrs.wrap_shapes = {{150, 0, 50, 10}};  // clips the first band's right end
        r = v.run("aaa bbb\nccc ddd\neee");
        ASSERT_EQ(r.lines.size(), 3u) << mode;
        EXPECT_TRUE(r.vertical_justification.applied) << mode;
        EXPECT_FALSE(r.overflowed) << mode;
        const double last = r.lines.back().y;
        if (mode == "center") {
            EXPECT_GT(r.lines.front().y, 8) << mode;
            EXPECT_LT(last, 100 - 10) << mode;
        } else {
            EXPECT_GT(last, 100 - 12.5) << mode;
            EXPECT_LE(last, 100.01) << mode;
        }
    }
}

TEST(AreaComposer, HostileLeadingsBesideAnObstacleEndTheArea) {
    // An obstacle covering the whole area: no band has room. A leading of 0 or below, or one
    // too small to step past the obstacle, must not keep the band search going.
    for (const double leading : {-5.0, 0.0, 1e-9}) {
        Area a;
        a.attrs.wrap_shapes = {{-10, -10, 200, 300}};
        AreaParaOverride o;
        o.leading = leading;
        o.auto_leading = false;
        a.attrs.para_overrides = {o};
        const AreaReflow r = a.run("some words that cannot be placed");
        EXPECT_TRUE(r.overflowed) << leading;
        EXPECT_EQ(r.overflow_offset, 0u) << leading;
        EXPECT_TRUE(r.placeholder) << leading;
    }
}

}  // namespace svgscene

namespace svgscene {

TEST(AreaComposerThreads, OneMemoSharedByConcurrentCompositions) {
    Area a;
    AreaParaOverride justified;
    justified.align = "jl";
    justified.paragraph_composer = true;
    justified.word_spacing_max = 400;
    a.attrs.para_overrides = {justified, justified, justified};
    const std::string text =
        "aaa bb cccc dd eee ffff gg hhh\niiii jj kkk llll mm nnn\noooo pp qqq rrrr ss";
    const AreaReflow expected = a.run(text);
    AreaParaMemo memo;
    std::vector<std::thread> threads;
    std::vector<AreaReflow> results(4);
    for (std::size_t t = 0; t < results.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round)
                results[t] = reflow_area_horizontal(text, a.frame, a.attrs, a.measure, nullptr,
                                                    nullptr, &memo);
        });
    }
    for (std::thread& t : threads) t.join();
    for (const AreaReflow& r : results) EXPECT_EQ(r, expected);
    EXPECT_EQ(memo.lookups, 4u * 20u * 3u);
    EXPECT_GT(memo.hits, 0u);
}

}  // namespace svgscene

namespace svgscene {

// Random texts over chains of random areas: every area makes progress, lines follow one another,
// and what lies between one line's text and the next line is only breaking space or line feeds,
// so no text is lost between lines or between areas.
TEST(AreaComposerModel, ChainsOfAreasLoseNoText) {
    std::mt19937 rng(2034);
    const char* words[] = {"a", "bb", "ccc", "dddd", "eeeee", "ffffffffffff", "gg-hh", "x\xC2\xADy"};
    const char* aligns[] = {"l", "c", "r", "jl", "jc", "jr", "ja"};
    for (int round = 0; round < 150; ++round) {
        std::string text;
        const int paragraphs = 1 + static_cast<int>(rng() % 5);
        std::vector<AreaParaOverride> overrides;
        for (int p = 0; p < paragraphs; ++p) {
            const int count = static_cast<int>(rng() % 25);
            for (int w = 0; w < count; ++w) {
                if (w) text += rng() % 10 == 0 ? "  " : " ";
                text += words[rng() % std::size(words)];
            }
            if (p + 1 < paragraphs) text += '\n';
            AreaParaOverride o;
            o.align = aligns[rng() % std::size(aligns)];
            o.paragraph_composer = rng() % 2 == 0;
            o.hyphenate = rng() % 2 == 0;
            o.keep_together = rng() % 3 == 0;
            o.keep_with_next = static_cast<std::int32_t>(rng() % 2);
            o.word_spacing_min = 80;
            o.word_spacing_max = 150;
            overrides.push_back(o);
        }
        auto shared = std::make_shared<const std::vector<AreaParaOverride>>(overrides);
        std::size_t offset = 0;
        std::uint64_t paragraph = 0;
        for (int area = 0; offset < text.size() || area == 0; ++area) {
            ASSERT_LT(area, 400) << "no progress, round " << round;
            Area a;
            a.frame = {0, 0, 20.0 + static_cast<double>(rng() % 200),
                       14.0 + static_cast<double>(rng() % 80)};
            a.attrs.valign = rng() % 4 == 0 ? "justify" : "top";
            a.attrs.shared_para_overrides = shared;
            a.attrs.para_override_base = paragraph;
            a.attrs.continued = offset > 0 && text[offset - 1] != '\n';
            const std::string rest = text.substr(offset);
            const AreaReflow r = a.run(rest);
            std::size_t expected = 0;
            for (const AreaTspan& line : r.lines) {
                if (r.placeholder) break;
                ASSERT_GE(line.text_start, expected) << round;
                for (std::size_t k = expected; k < line.text_start; ++k)
                    ASSERT_TRUE(rest[k] == ' ' || rest[k] == '\n') << round << " byte " << k;
                ASSERT_LE(line.text_end, rest.size());
                expected = line.next_start;
            }
            if (!r.overflowed) break;
            ASSERT_GT(r.overflow_offset, 0u) << "round " << round << " area " << area;
            for (std::size_t k = expected; k < r.overflow_offset; ++k)
                ASSERT_TRUE(rest[k] == ' ' || rest[k] == '\n') << round;
            paragraph += static_cast<std::uint64_t>(
                std::count(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(r.overflow_offset), '\n'));
            offset += r.overflow_offset;
        }
    }
}

}  // namespace svgscene

namespace svgscene {

// Values no document should hold still compose to a result: no crash, no endless walk.
TEST(AreaComposerModel, HostileGeometryAndSizes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        AreaFrame frame;
        double size;
        double leading;
        double inset;
    };
    const std::vector<Case> cases = {
        {{0, 0, nan, nan}, 10, 12, 0},   {{0, 0, 100, inf}, 10, 12, 0},
        {{0, 0, -50, -50}, 10, 12, 0},   {{0, 0, 100, 100}, 0, 12, 0},
        {{0, 0, 100, 100}, -8, -12, 0},  {{0, 0, 100, 100}, nan, nan, 0},
        {{0, 0, 100, 100}, 10, 12, 500}, {{nan, nan, 100, 100}, 10, 0, nan},
    };
    for (const Case& c : cases) {
        for (const bool vertical : {false, true}) {
            Area a;
            a.frame = c.frame;
            a.attrs.font.size = c.size;
            a.attrs.leading = c.leading;
            a.attrs.inset_top = a.attrs.inset_left = c.inset;
            a.attrs.valign = "justify";
            const std::string text = "aaa bbb\nccc ddd eee fff\n\nggg";
            const AreaReflow r =
                vertical ? reflow_area_vertical(text, a.frame, a.attrs, a.measure, nullptr)
                         : a.run(text);
            EXPECT_FALSE(r.lines.empty());
            EXPECT_LE(r.overflow_offset, text.size());
        }
    }
}

}  // namespace svgscene
