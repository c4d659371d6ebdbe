// The value records of area text: their defaults, what a copy shares and what it owns, empty
// paragraph overrides, small capitals and line fragments without soft hyphens.
#include "text/composer/area_types.h"

#include <gtest/gtest.h>

TEST(AreaTypes, Defaults) {
    const svgscene::AreaFont f;
    EXPECT_EQ(f.family, "sans-serif");
    EXPECT_EQ(f.size, 16);
    EXPECT_EQ(f.horizontal_scale, 1.0);
    EXPECT_TRUE(f.kerning);
    EXPECT_FALSE(f.optical_kerning || f.no_break || f.small_caps);
    EXPECT_EQ(f.annotation, nullptr);

    const svgscene::AreaAttrs a;
    EXPECT_EQ(a.leading, 19.2);
    EXPECT_FALSE(a.auto_leading);
    EXPECT_EQ(a.align, "l");
    EXPECT_EQ(a.valign, "top");
    EXPECT_TRUE(a.vertical_rl && a.first_column && a.flag_b);
    EXPECT_FALSE(a.layout_grid.on);
    EXPECT_EQ(a.layout_grid.a, 3);
    EXPECT_TRUE(a.kinsoku.bunri_kinshi && a.kinsoku.rensuuji);
    EXPECT_FALSE(a.kinsoku.ideographic_space_is_space);

    const svgscene::AreaFrame frame;
    EXPECT_EQ(frame.width, 1);
    EXPECT_EQ(frame.height, 1);
    const svgscene::AreaTspan t;
    EXPECT_EQ(t.glyph_scale, 1.0);
    EXPECT_EQ(t.word_spacing_extra, 0);
}

TEST(AreaTypes, CopiesShareTheSharedPartsAndOwnTheirLists) {
    svgscene::AreaAttrs a;
    a.shared_para_overrides = std::make_shared<const std::vector<svgscene::AreaParaOverride>>(2);
    a.hyphen_exceptions = std::make_shared<const svgscene::HyphenExceptionMap>();
    a.kinsoku.no_begin = std::make_shared<const svgscene::CodePointSet>(1, 0x3001);
    a.font.annotation = std::make_shared<const svgscene::AreaAnnot>();
    a.para_overrides.resize(1);
    a.blocks.push_back({4, 10});
    svgscene::AreaAttrs b = a;
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.shared_para_overrides.get(), a.shared_para_overrides.get());
    EXPECT_EQ(b.hyphen_exceptions.get(), a.hyphen_exceptions.get());
    EXPECT_EQ(b.kinsoku.no_begin.get(), a.kinsoku.no_begin.get());
    EXPECT_EQ(b.font.annotation.get(), a.font.annotation.get());
    b.para_overrides[0].align = "c";
    b.blocks[0].second = 20;
    EXPECT_FALSE(a.para_overrides[0].align.has_value());
    EXPECT_EQ(a.blocks[0].second, 10);
    EXPECT_NE(b, a);
}

TEST(AreaTypes, OverridesSmallCapsAndFragments) {
    svgscene::AreaParaOverride o;
    EXPECT_TRUE(o.empty());
    o.keep_with_next = 0;
    EXPECT_FALSE(o.empty());

    // Fonts compare member by member; annotations by identity or by value.
    svgscene::AreaFont f;
    svgscene::AreaFont g;
    EXPECT_EQ(f, g);
    f.annotation = std::make_shared<const svgscene::AreaAnnot>();
    EXPECT_NE(f, g);
    g.annotation = std::make_shared<const svgscene::AreaAnnot>();
    EXPECT_EQ(f, g);
    svgscene::AreaAnnot ruby;
    ruby.ruby_on = true;
    g.annotation = std::make_shared<const svgscene::AreaAnnot>(ruby);
    EXPECT_NE(f, g);
    g = f;
    g.kern_value = 5;
    EXPECT_NE(f, g);

    const std::string text =
        "hy\xC2\xAD"
        "phen\xC2\xAD"
        "ation next";
    std::int32_t removed = -1;
    EXPECT_EQ(svgscene::fragment_text(text, 0, text.size() - 5, true, removed), "hyphenation-");
    EXPECT_EQ(removed, 2);
    EXPECT_EQ(svgscene::fragment_text(text, 0, 2, false, removed), "hy");
    EXPECT_EQ(removed, 0);
    // An end past the text is clamped.
    EXPECT_EQ(svgscene::fragment_text(text, 5, 999, false, removed), "henation next");
    EXPECT_EQ(removed, 1);
}
