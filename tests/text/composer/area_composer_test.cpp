// The horizontal area composer end to end with the font-free estimate (a glyph half an em, a
// space 0.26 em): empty texts and paragraphs, the placeholder, overflow and where the next area
// starts, justified paragraph-composer lines, drop caps, keep options and reserved gaps.
#include "text/composer/area_composer.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(second, a.run(text));

    // Another width is composed again.
    a.frame.width = 90;
    const AreaReflow narrower =
        reflow_area_horizontal(text, a.frame, a.attrs, a.measure, nullptr, nullptr, &memo);
    EXPECT_EQ(memo.hits, 3u);
    EXPECT_EQ(narrower, a.run(text));
}

}  // namespace svgscene
