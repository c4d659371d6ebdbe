// Ruby, kenten and warichu in composition: content, annotation fonts and ruby sizes, the
// widening rules of ruby over its base by overhang code, warichu lines, kenten marks,
// annotated stretches, and the vertical advance and range measure.
#include "text/composer/annotations.h"

#include <gtest/gtest.h>

#include <memory>

#include "text/composer/vertical_measure.h"

using svgscene::AreaAnnot;
using svgscene::AreaFont;

namespace {

// Every character 1 unit per point of size, so widths are easy to reckon by hand.
const svgscene::AreaMeasureFn kPerByte = [](const std::string& text, const AreaFont& font) {
    return static_cast<double>(text.size()) * font.size;
};

AreaAnnot ruby(const char* text, std::int32_t spacing, bool overhang, std::int32_t amount) {
    AreaAnnot a;
    a.ruby_on = true;
    a.ruby_text = text;
    a.ruby_parent_spacing = spacing;
    a.ruby_overhang = overhang;
    a.ruby_overhang_amount = amount;
    a.ruby_font_size = 6;
    return a;
}

}  // namespace

TEST(Annotations, RubyWidensItsBaseByOverhangCode) {
    AreaFont base;
    base.size = 12;
    // Ruby of 5 bytes at size 6 = 30 wide over a base 20 wide.
    const struct {
        std::int32_t spacing;
        bool overhang;
        std::int32_t amount;
        double extent;
        bool must_widen;
        bool overhangs;
    } cases[] = {
        {0, true, 2, 20, false, true},    // no parent spacing: never widened
        {2, true, 2, 24, true, true},     // 3 per side: needs 24
        {2, false, 2, 30, true, false},   // no overhang allowed: the whole ruby
        {2, true, 1, 20, false, true},    // 6 per side: 18 needed, the base suffices
        {2, true, 3, 20, false, true},    // one base character (12) per side
        {2, true, 4, 20, false, true},    // half a base character: 30 - 12 = 18
        {2, true, 5, 20, false, true},    // no limit
        {2, true, 9, 30, true, false},    // an unknown code allows nothing
    };
    for (const auto& c : cases) {
        const AreaAnnot a = ruby("abcde", c.spacing, c.overhang, c.amount);
        bool widen = false;
        bool over = false;
        EXPECT_EQ(svgscene::annotated_extent(a, "xy", base, kPerByte, 20, &widen, &over), c.extent)
            << c.spacing << " " << c.overhang << " " << c.amount;
        EXPECT_EQ(widen, c.must_widen) << c.amount;
        EXPECT_EQ(over, c.overhangs) << c.amount;
    }
    // A ruby no wider than its base leaves both outputs alone.
    bool widen = false;
    bool over = false;
    EXPECT_EQ(svgscene::annotated_extent(ruby("ab", 2, false, 1), "xy", base, kPerByte, 20, &widen,
                                         &over),
              20);
    EXPECT_FALSE(widen || over);
    // The horizontal scale narrows the ruby: 30 at 50 % is 15.
    AreaAnnot scaled = ruby("abcde", 2, false, 1);
    scaled.ruby_x_scale = 50;
    EXPECT_EQ(svgscene::annotated_extent(scaled, "xy", base, kPerByte, 20, nullptr, nullptr), 20);
    // Kenten alone changes nothing.
    AreaAnnot kenten;
    kenten.kenten_kind = 3;
    EXPECT_EQ(svgscene::annotated_extent(kenten, "xy", base, kPerByte, 20, nullptr, nullptr), 20);
}

TEST(Annotations, WarichuTakesItsWidestLine) {
    AreaFont base;
    base.size = 20;
    AreaAnnot w;
    w.warichu_on = true;
    w.warichu_lines = 2;
    w.warichu_size = 50;  // lines at size 10
    EXPECT_EQ(svgscene::annotated_extent(w, "abcde", base, kPerByte, 99, nullptr, nullptr), 30);
    w.warichu_lines = 3;
    EXPECT_EQ(svgscene::annotated_extent(w, "abcde", base, kPerByte, 99, nullptr, nullptr), 20);
    // A warichu stretch of a huge line count still splits only at its characters.
    w.warichu_lines = 2147483647;
    EXPECT_EQ(svgscene::annotated_extent(w, "abcde", base, kPerByte, 99, nullptr, nullptr), 10);
}

TEST(Annotations, ContentFontsSizesAndMarks) {
    AreaAnnot a;
    EXPECT_FALSE(svgscene::annotation_has_content(a));
    a.ruby_on = true;
    EXPECT_FALSE(svgscene::annotation_has_content(a));
    a.ruby_text = "x";
    EXPECT_TRUE(svgscene::annotation_has_content(a));
    AreaAnnot k;
    k.kenten_kind = 11;
    EXPECT_FALSE(svgscene::annotation_has_content(k));
    k.kenten_character = "*";
    EXPECT_TRUE(svgscene::annotation_has_content(k));
    AreaAnnot w;
    w.warichu_on = true;
    w.warichu_lines = 0;
    EXPECT_FALSE(svgscene::annotation_has_content(w));
    w.warichu_lines = 2;
    w.warichu_size = 0;
    EXPECT_FALSE(svgscene::annotation_has_content(w));
    EXPECT_FALSE(svgscene::annotation_has_content(std::shared_ptr<const AreaAnnot>()));

    EXPECT_EQ(svgscene::kenten_mark(3), "\xE2\x97\x8F");
    EXPECT_EQ(svgscene::kenten_mark(1), "\xEF\xB9\x85");
    EXPECT_EQ(svgscene::kenten_mark(10), "\xE2\x97\xA6");
    EXPECT_EQ(svgscene::kenten_mark(11), "");
    EXPECT_EQ(svgscene::kenten_mark(0), "");

    AreaFont base;
    base.size = 12;
    AreaAnnot sized;
    sized.ruby_font_size = 0;
    sized.ruby_parent_scaling = 0;
    EXPECT_DOUBLE_EQ(svgscene::ruby_size(sized, base), 7.92);
    sized.ruby_parent_scaling = 50;
    EXPECT_DOUBLE_EQ(svgscene::ruby_size(sized, base), 6);
    sized.ruby_font_size = 5;
    EXPECT_DOUBLE_EQ(svgscene::ruby_size(sized, base), 5);

    base.annotation = std::make_shared<AreaAnnot>(a);
    base.tate_chu_yoko = true;
    base.auto_tcy_digits = 2;
    base.jidori = 3;
    base.weight = "bold";
    const AreaFont f = svgscene::annotation_font(base, 0, "Ruby Sans", "", "italic");
    EXPECT_FALSE(f.annotation);
    EXPECT_FALSE(f.tate_chu_yoko);
    EXPECT_EQ(f.auto_tcy_digits, 0);
    EXPECT_EQ(f.jidori, 0);
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.family, "Ruby Sans");
    EXPECT_EQ(f.weight, "bold");
    EXPECT_EQ(f.style, "italic");
    EXPECT_EQ(svgscene::annotation_font(base, 4, "", "", "").size, 4);
}

TEST(Annotations, StretchesFollowAnnotationObjects) {
    // Text "abcdef": a and b plain, c d under one ruby object, e under an equal but distinct
    // object, f under an annotation without content.
    auto first = std::make_shared<AreaAnnot>();
    first->ruby_on = true;
    first->ruby_text = "r";
    auto second = std::make_shared<AreaAnnot>(*first);
    auto empty = std::make_shared<AreaAnnot>();
    svgscene::AreaStyleHooks hooks;
    const std::uint64_t base = 100;
    hooks.font_at = [&](std::size_t offset) {
        AreaFont f;
        const std::size_t i = offset - base;
        if (i == 2 || i == 3) f.annotation = first;
        if (i == 4) f.annotation = second;
        if (i == 5) f.annotation = empty;
        return f;
    };
    const std::string text = "abcdef";
    auto s = svgscene::annotated_segments(text, 0, 6, &hooks, base);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].start, 2u);
    EXPECT_EQ(s[0].end, 4u);
    EXPECT_TRUE(s[0].starts_new);
    EXPECT_EQ(s[0].base_text, "cd");
    EXPECT_EQ(s[1].start, 4u);
    EXPECT_EQ(s[1].end, 5u);
    EXPECT_TRUE(s[1].starts_new);
    EXPECT_EQ(s[1].annotation.get(), second.get());

    // A range that begins inside a stretch: its piece does not start a new annotation.
    s = svgscene::annotated_segments(text, 3, 6, &hooks, base);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0].start, 3u);
    EXPECT_FALSE(s[0].starts_new);
    EXPECT_TRUE(svgscene::annotated_segments(text, 0, 6, nullptr, base).empty());
    EXPECT_TRUE(svgscene::annotated_segments(text, 4, 4, &hooks, base).empty());
}

TEST(VerticalMeasure, AdvanceAlongTheColumn) {
    AreaFont font;
    font.size = 10;
    const svgscene::AreaLayoutGrid off;
    const svgscene::AreaLayoutGrid grid{true, 12, 14, 12, 3};
    const std::string text = "\xE6\x97\xA5" "a \xE6\x9C\xAC";  // 日 a space 本
    EXPECT_EQ(svgscene::vertical_advance(text, 0, 99, font, kPerByte, off), 10 + 10 + 10 + 10);
    EXPECT_EQ(svgscene::vertical_advance(text, 0, 99, font, kPerByte, grid), 12 + 10 + 10 + 12);
    font.letter_spacing = "0.5em";
    EXPECT_EQ(svgscene::vertical_advance(text, 0, 3, font, kPerByte, off), 15);
    font.letter_spacing.clear();
    font.rotate_single_byte = true;  // every character upright, the space still measured
    EXPECT_EQ(svgscene::vertical_advance(text, 0, 99, font, kPerByte, off), 40);
    EXPECT_EQ(svgscene::vertical_advance("ab", 0, 2, font, kPerByte, grid), 24);
    font.rotate_single_byte = false;
    font.tate_chu_yoko = true;
    EXPECT_EQ(svgscene::vertical_advance("2024", 0, 4, font, kPerByte, off), 10);
    EXPECT_EQ(svgscene::vertical_advance("2024", 0, 4, font, kPerByte, grid), 12);
    EXPECT_EQ(svgscene::vertical_advance("2024", 2, 2, font, kPerByte, grid), 0);
    font.tate_chu_yoko = false;
    font.size = 0;
    EXPECT_EQ(svgscene::vertical_advance("\xE6\x97\xA5", 0, 3, font, kPerByte, off), 1);
}

TEST(VerticalMeasure, RangeExtentWidensRubyStretches) {
    // 日本語: 本 carries a ruby wider than one em that needs the whole of its width.
    auto ruby_annot = std::make_shared<AreaAnnot>(ruby("abcdef", 2, false, 1));
    ruby_annot->ruby_font_size = 5;  // sideways ruby: 6 bytes x 5 = 30
    const std::string text = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E";
    svgscene::AreaStyleHooks hooks;
    hooks.font_at = [&](std::size_t offset) {
        AreaFont f;
        f.size = 10;
        if (offset - 50 >= 3 && offset - 50 < 6) f.annotation = ruby_annot;
        return f;
    };
    svgscene::VerticalMeasureContext ctx;
    ctx.text = &text;
    ctx.base = 50;
    ctx.hooks = &hooks;
    ctx.measure = &kPerByte;
    AreaFont given;
    given.size = 10;
    EXPECT_EQ(svgscene::vertical_range_extent(ctx, 50, 59, given), 10 + 30 + 10);
    // Starting inside the area text's offsets only; before the base nothing is measured.
    EXPECT_EQ(svgscene::vertical_range_extent(ctx, 0, 53, given), 10);
    EXPECT_EQ(svgscene::vertical_range_extent(ctx, 0, 40, given), 0);
    EXPECT_EQ(svgscene::vertical_range_extent(ctx, 56, 999, given), 10);
    // Without hooks every character is measured alone in the given font.
    ctx.hooks = nullptr;
    EXPECT_EQ(svgscene::vertical_range_extent(ctx, 50, 59, given), 30);
}
