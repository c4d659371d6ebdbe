// A resolved paragraph as the composer's override: what every paragraph states, what only
// differs from the composer's defaults, start breaks, drop caps, direction, list markers and
// kinsoku; and the list paragraphs of a real document through the list markers and the
// paragraph-override text.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/text/story/real_story.h"
#include "text/composer/para_override_text.h"
#include "text/story/list_markers.h"
#include "text/story/paragraph_attrs.h"
#include "text/story/width_estimate.h"

namespace {

using idml::proxy::ResolvedParaAttrs;
using svgscene::AreaParaOverride;

TEST(ParaOverride, ADefaultParagraphStatesOnlyItsBasics) {
    const AreaParaOverride o = ResolvedParaAttrs{}.para_override();
    AreaParaOverride want;
    want.align = "l";
    want.indent_left = want.indent_right = want.indent_first = 0.0;
    want.space_before = want.space_after = 0.0;
    want.auto_leading = true;
    EXPECT_EQ(o, want);
    ResolvedParaAttrs fixed;
    fixed.auto_leading = false;
    fixed.leading = 14;
    EXPECT_EQ(fixed.para_override().leading, 14.0);
    EXPECT_FALSE(fixed.para_override().auto_leading);
}

TEST(ParaOverride, JustificationMembersOnlyForJustifiedText) {
    ResolvedParaAttrs r;
    r.justification = "FullyJustified";
    EXPECT_EQ(r.para_override().align, "ja");
    EXPECT_FALSE(r.para_override().word_spacing_desired);
    r.desired_word_spacing = 90;
    EXPECT_EQ(r.para_override().word_spacing_desired, 90.0);
    r.maximum_letter_spacing = std::nan("");  // NaN counts as different
    EXPECT_TRUE(r.para_override().letter_spacing_max);
    r.single_word_justification = "c";
    EXPECT_EQ(r.para_override().single_word_justification, "c");
    r.justification = "LeftAlign";
    const AreaParaOverride left = r.para_override();
    EXPECT_FALSE(left.word_spacing_desired || left.letter_spacing_max ||
                 left.single_word_justification);
    r.balance_ragged_lines = true;
    r.composer = "HL Optyca Composer";
    EXPECT_EQ(r.para_override().balance_ragged, true);
    EXPECT_EQ(r.para_override().paragraph_composer, true);
    r.composer = "HL Single Composer";
    EXPECT_FALSE(r.para_override().paragraph_composer);
}

TEST(ParaOverride, HyphenationMembersOnlyWhenHyphenating) {
    ResolvedParaAttrs r;
    r.hyphenate_words_longer_than = 7;
    EXPECT_FALSE(r.para_override().hyphenate);
    EXPECT_FALSE(r.para_override().hyphen_min_word);
    r.hyphenation = true;
    r.hyphenate_capitalized_words = false;
    r.hyphenation_zone = std::nan("");
    r.hyphenation_language = "de";
    const AreaParaOverride o = r.para_override();
    EXPECT_EQ(o.hyphenate, true);
    EXPECT_EQ(o.hyphen_resolved, true);
    EXPECT_EQ(o.hyphen_min_word, 7);
    EXPECT_EQ(o.hyphen_capitalized, false);
    EXPECT_TRUE(o.hyphen_zone && std::isnan(*o.hyphen_zone));
    EXPECT_EQ(o.hyphen_language, "de");
    EXPECT_FALSE(o.hyphen_after_first || o.hyphen_before_last || o.hyphen_last_word ||
                 o.hyphen_ladder);
}

TEST(ParaOverride, StartBreaks) {
    struct Case {
        const char* start;
        const char* note;
        std::optional<std::int32_t> kind, parity;
    } cases[] = {
        {"NextOddPage", "", 3, 1},
        {"NextEvenPage", "", 3, 2},
        {"NextPage", "", 3, std::nullopt},
        {"NextColumn", "", 1, std::nullopt},
        {"NextFrame", "", 2, std::nullopt},
        {"Anywhere", "NextEvenPage", 3, 2},   // the story layout's break note wins
        {"NextColumn", "Something", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ResolvedParaAttrs r;
        r.start_paragraph = c.start;
        r.breaks_before = std::string(c.start) != "Anywhere";
        r.break_note = c.note;
        const AreaParaOverride o = r.para_override();
        EXPECT_EQ(o.break_before, true) << c.start;
        EXPECT_EQ(o.break_kind, c.kind) << c.start << " " << c.note;
        EXPECT_EQ(o.page_parity, c.parity) << c.start << " " << c.note;
    }
    ResolvedParaAttrs none;
    none.start_paragraph = "NextPage";  // without the break flag nothing is written
    EXPECT_FALSE(none.para_override().break_before || none.para_override().break_kind);
}

TEST(ParaOverride, DropCapsKeepsGridAndDirection) {
    ResolvedParaAttrs r;
    r.drop_cap_characters = 1;
    r.drop_cap_lines = 1;
    EXPECT_FALSE(r.para_override().drop_cap_characters);
    r.drop_cap_lines = 3;
    r.dropcap_detail = 4;
    r.keep_first_lines = 3;
    r.keep_with_next = 1;
    r.keep_lines_together = true;
    r.last_line_indent = 6;
    r.grid_alignment = 2;
    r.grid_align_first_line_only = true;
    r.cjk.GridGyoudori = 2;
    r.cjk.CjkGridTracking = true;
    r.paragraph_justification = "ArabicJustification";
    AreaParaOverride o = r.para_override();
    EXPECT_EQ(o.drop_cap_characters, 1);
    EXPECT_EQ(o.drop_cap_lines, 3);
    EXPECT_EQ(o.drop_cap_detail, 4);
    EXPECT_EQ(o.keep_first, 3);
    EXPECT_FALSE(o.keep_last);
    EXPECT_EQ(o.keep_with_next, 1);
    EXPECT_EQ(o.keep_together, true);
    EXPECT_FALSE(o.keep_all_together || o.keep_with_previous);
    EXPECT_EQ(o.indent_last, 6.0);
    EXPECT_EQ(o.grid_alignment, 2);
    EXPECT_EQ(o.grid_align_first_only, true);
    EXPECT_EQ(o.grid_gyoudori, 2);
    EXPECT_EQ(o.cjk_grid_tracking, true);
    EXPECT_FALSE(o.paragraph_gyoudori);
    EXPECT_FALSE(o.right_to_left || o.paragraph_justification) << "left to right";
    r.paragraph_direction = "RightToLeftDirection";
    o = r.para_override();
    EXPECT_EQ(o.right_to_left, true);
    EXPECT_EQ(o.paragraph_justification, "ArabicJustification");
    EXPECT_FALSE(o.kashida_width);
    r.kashida_width = 3;
    EXPECT_EQ(r.para_override().kashida_width, 3.0);
}

TEST(ParaOverride, KinsokuRecordOnlyWithCharacterSets) {
    ResolvedParaAttrs r;
    r.cjk.kinsoku_spec.type = 2;
    r.cjk.kinsoku_spec.bunri_kinshi = false;
    AreaParaOverride o = r.para_override();
    EXPECT_EQ(o.kinsoku_type, 2);
    EXPECT_FALSE(o.kinsoku_hang || o.kinsoku || o.kinsoku_bunri || o.kinsoku_rensuuji ||
                 o.kinsoku_space);
    r.cjk.kinsoku_spec.no_end = std::make_shared<const svgscene::CodePointSet>(
        svgscene::CodePointSet{0x300C});
    r.cjk.kinsoku_spec.ideographic_space_is_space = true;
    o = r.para_override();
    ASSERT_TRUE(o.kinsoku);
    EXPECT_EQ(o.kinsoku->no_end, r.cjk.kinsoku_spec.no_end) << "shared, not copied";
    EXPECT_EQ(o.kinsoku_bunri, false);
    EXPECT_FALSE(o.kinsoku_rensuuji);
    EXPECT_EQ(o.kinsoku_space, true);
}

TEST(ParaOverride, ListMarkers) {
    ResolvedParaAttrs r;
    auto marker = std::make_shared<idml::proxy::ListMarker>();
    marker->has_tab = false;
    r.list_marker = marker;
    EXPECT_FALSE(r.para_override().list_marker) << "no text and no tab";
    marker->text = "3.";
    marker->alignment = "r";
    r.marker_width = 12.5;
    EXPECT_EQ(r.para_override().list_marker, (svgscene::AreaListMarker{"3.", 12.5, false, "r"}));
    marker->text.clear();
    marker->has_tab = true;
    EXPECT_EQ(r.para_override().list_marker, (svgscene::AreaListMarker{"", 12.5, true, "r"}));
}

// The transpect test document: the paragraphs of its list story resolved, markers built, and
// the overrides written as the paragraph-override text, which reads back into overrides that
// write the same text (numbers travel with six decimals; the marker and the kinsoku record do
// not travel in the text).
TEST(ParaOverride, RealListParagraphs) {
    qv::test::RealStory real;
    if (!real.open("transpect__idml2xml__testdokument.idml", "u396"))
        GTEST_SKIP() << "no real IDML files here";
    idml::DocModel& model = *real.model;
    std::vector<ResolvedParaAttrs> paragraphs;
    for (const idml::PartNodeRef& ref : real.paragraphs)
        paragraphs.push_back(idml::proxy::resolve_para_attrs(model, ref, {}, 12));
    idml::proxy::build_list_markers(model, paragraphs, {}, idml::proxy::estimate_area_measure());
    std::vector<AreaParaOverride> overrides;
    std::size_t lists = 0;
    for (const ResolvedParaAttrs& p : paragraphs) {
        AreaParaOverride o = p.para_override();
        if (p.list_marker && (!p.list_marker->text.empty() || p.list_marker->has_tab)) {
            ++lists;
            ASSERT_TRUE(o.list_marker);
            EXPECT_EQ(o.list_marker->text, p.list_marker->text);
            EXPECT_GT(o.list_marker->width, 0) << "measured by the estimate";
        }
        overrides.push_back(std::move(o));
    }
    ASSERT_GT(lists, 0u);
    const std::string text = svgscene::encode_para_overrides(overrides);
    ASSERT_FALSE(text.empty());
    std::vector<AreaParaOverride> back = svgscene::decode_para_overrides(text);
    ASSERT_EQ(back.size(), overrides.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_FALSE(back[i].list_marker);
        EXPECT_EQ(svgscene::encode_para_overrides({back[i]}),
                  svgscene::encode_para_overrides({overrides[i]}))
            << "paragraph " << i;
    }
}

}  // namespace
