// A paragraph's setup: its defaults, the area's values, and each member its override holds,
// from the inline list or the story's shared list at the area's base index.
#include "text/composer/para_setup.h"

#include <gtest/gtest.h>

#include <limits>

namespace svgscene {
namespace {

TEST(ParaSetup, DefaultsArePlainLeftAlignedText) {
    const ParaSetup s;
    EXPECT_EQ(s.align, "l");
    EXPECT_EQ(s.leading, 19.2);
    EXPECT_FALSE(s.auto_leading || s.hyphenate || s.break_before || s.start_break);
    EXPECT_EQ(s.hyphenate_value, 0u);
    EXPECT_EQ(s.hyphen_min_word, 5);
    EXPECT_EQ(s.hyphen_after, 2);
    EXPECT_EQ(s.hyphen_before, 2);
    EXPECT_TRUE(s.hyphen_capitalized && s.hyphen_last_word);
    EXPECT_EQ(s.word_spacing_desired, 100);
    EXPECT_EQ(s.letter_spacing_max, 0);
    EXPECT_EQ(s.glyph_scaling_min, 100);
    EXPECT_EQ(s.single_word_justification, "j");
    EXPECT_EQ(s.keep_first, 2u);
    EXPECT_EQ(s.keep_last, 2u);
    EXPECT_EQ(s.break_kind, 2);
    EXPECT_EQ(s.start_position, 0u);
    EXPECT_TRUE(s.marker.flag);
    EXPECT_EQ(s.marker.alignment, "l");
    EXPECT_FALSE(s.has_marker());
    EXPECT_TRUE(s.kinsoku.bunri_kinshi && s.kinsoku.rensuuji);
}

AreaAttrs area() {
    AreaAttrs a;
    a.align = "c";
    a.indent_left = 3;
    a.indent_right = 4;
    a.indent_first = 5;
    a.space_before = 6;
    a.space_after = 7;
    a.hyphenate = true;
    a.leading = 14;
    a.has_tab_interval = true;
    a.tab_interval = 36;
    a.kinsoku.type = 2;
    return a;
}

void expect_area_values(const ParaSetup& s) {
    EXPECT_EQ(s.align, "c");
    EXPECT_EQ(s.indent_left, 3);
    EXPECT_EQ(s.indent_right, 4);
    EXPECT_EQ(s.indent_first, 5);
    EXPECT_EQ(s.space_before, 6);
    EXPECT_EQ(s.space_after, 7);
    EXPECT_TRUE(s.hyphenate);
    EXPECT_EQ(s.hyphenate_value, 1u);
    EXPECT_EQ(s.leading, 14);
    EXPECT_TRUE(s.has_tab_interval);
    EXPECT_EQ(s.tab_interval, 36);
    EXPECT_EQ(s.kinsoku.type, 2);
}

TEST(ParaSetup, ParagraphsWithoutAnOverrideTakeTheAreaValues) {
    AreaAttrs a = area();
    expect_area_values(paragraph_attrs(a, 0));
    a.para_overrides.resize(2);  // empty overrides change nothing
    expect_area_values(paragraph_attrs(a, 1));
    a.para_overrides[0].align = "r";
    expect_area_values(paragraph_attrs(a, 2));  // past the end of the list
    expect_area_values(paragraph_attrs(a, std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(paragraph_attrs(a, 0).align, "r");
}

TEST(ParaSetup, TheSharedListIsReadFromTheAreasBaseIndex) {
    AreaAttrs a = area();
    auto shared = std::make_shared<std::vector<AreaParaOverride>>(4);
    (*shared)[2].indent_left = 20;
    (*shared)[3].indent_left = 30;
    a.shared_para_overrides = shared;
    a.para_override_base = 2;
    a.para_overrides.resize(1);
    a.para_overrides[0].indent_left = 99;  // the inline list is not read beside a shared one
    EXPECT_EQ(paragraph_attrs(a, 0).indent_left, 20);
    EXPECT_EQ(paragraph_attrs(a, 1).indent_left, 30);
    EXPECT_EQ(paragraph_attrs(a, 2).indent_left, 3);
    // A base near the top of the range must not wrap around into the list.
    a.para_override_base = std::numeric_limits<std::uint64_t>::max() - 1;
    EXPECT_EQ(paragraph_attrs(a, 3).indent_left, 3);
    EXPECT_EQ(paragraph_override_of(a, 3), nullptr);
}

TEST(ParaSetup, OverrideMembersReplaceTheirValues) {
    AreaAttrs a = area();
    AreaParaOverride o;
    o.hyphenate = false;
    o.leading = 30;
    o.break_before = true;
    o.hyphen_min_word = 7;
    o.hyphen_language = "de";
    o.hyphen_resolved = true;
    o.word_spacing_min = 80;
    o.glyph_scaling_max = 110;
    o.single_word_justification = "c";
    o.paragraph_composer = true;
    o.tab_stops = std::vector<AreaTabStop>{{72, 2, ".", "."}};
    o.indent_last = 9;
    o.drop_cap_characters = 2;
    o.drop_cap_lines = 3;
    o.keep_first = -4;  // a negative count from a file means none
    o.keep_with_next = 2;
    o.page_parity = 1;
    o.break_kind = 3;
    o.list_marker = AreaListMarker{"1.", 12, false, "r"};
    o.second_break_before = 5;
    o.grid_alignment = 9;  // not a grid alignment code
    o.cjk_grid_tracking = true;
    a.para_overrides = {o};
    const ParaSetup s = paragraph_attrs(a, 0);
    EXPECT_FALSE(s.hyphenate);
    EXPECT_EQ(s.hyphenate_value, 0u);
    EXPECT_EQ(s.leading, 30);
    EXPECT_FALSE(s.auto_leading);
    EXPECT_TRUE(s.break_before);
    EXPECT_EQ(s.hyphen_min_word, 7);
    EXPECT_EQ(s.language, "de");
    EXPECT_TRUE(s.hyq_switch);
    EXPECT_EQ(s.word_spacing_min, 80);
    EXPECT_EQ(s.glyph_scaling_max, 110);
    EXPECT_EQ(s.single_word_justification, "c");
    EXPECT_EQ(s.paragraph_composer, 1u);
    ASSERT_EQ(s.tab_stops.size(), 1u);
    EXPECT_EQ(s.tab_stops[0].position, 72);
    EXPECT_EQ(s.last_line_indent, 9);
    EXPECT_EQ(s.drop_cap_chars, 2u);
    EXPECT_EQ(s.drop_cap_lines, 3u);
    EXPECT_EQ(s.keep_first, 0u);
    EXPECT_EQ(s.keep_with_next, 2u);
    EXPECT_EQ(s.start_position, 1u);
    EXPECT_EQ(s.break_kind, 3);
    EXPECT_TRUE(s.has_marker());
    EXPECT_EQ(s.marker.alignment, "r");
    EXPECT_TRUE(s.start_break);
    EXPECT_EQ(s.grid_align, 0u);
    EXPECT_TRUE(s.wide_on_grid);
    EXPECT_EQ(s.align, "c") << "members the override lacks keep the area's value";
}

TEST(ParaSetup, LeadingAndKinsokuPrecedence) {
    AreaAttrs a = area();
    a.auto_leading = true;
    AreaParaOverride o;
    o.leading = 22;  // a number clears automatic leading
    a.para_overrides = {o};
    EXPECT_FALSE(paragraph_attrs(a, 0).auto_leading);
    a.para_overrides[0].auto_leading = true;  // "auto" wins over a number
    EXPECT_TRUE(paragraph_attrs(a, 0).auto_leading);
    EXPECT_EQ(paragraph_attrs(a, 0).leading, 14);
    a.para_overrides[0].auto_leading = false;
    EXPECT_FALSE(paragraph_attrs(a, 0).auto_leading);
    EXPECT_EQ(paragraph_attrs(a, 0).leading, 22);

    KinsokuSpec whole;
    whole.type = 1;
    whole.hang_type = 2;
    whole.no_begin = std::make_shared<const CodePointSet>(CodePointSet{0x3001});
    AreaParaOverride k;
    k.kinsoku = whole;
    k.kinsoku_type = 3;        // the single values written beside a whole record still win
    k.kinsoku_rensuuji = false;
    a.para_overrides = {k};
    const ParaSetup s = paragraph_attrs(a, 0);
    EXPECT_EQ(s.kinsoku.type, 3);
    EXPECT_EQ(s.kinsoku.hang_type, 2);
    EXPECT_FALSE(s.kinsoku.rensuuji);
    EXPECT_EQ(s.kinsoku.no_begin, whole.no_begin) << "the sets are shared, not copied";
}

}  // namespace
}  // namespace svgscene
