// Line finishing: bidirectional classes and levels, visual order of mixed lines, diacritic
// offsets, kashida candidates and their distribution over the justification budget (also with
// a hostile kashida width from the file).
#include "text/story/line_finishing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "text/story/bidi_text.h"
#include "text/story/list_markers.h"

using namespace idml::proxy;

namespace {

const std::string kHebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";         // shalom, 8 bytes
const std::string kBeh3 = "\xD8\xA8\xD8\xA8\xD8\xA8";                    // three behs
const std::string kArabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";  // marhaba, 10 bytes

RangeContext context(const std::string& kashidas = "DefaultKashidas") {
    RangeContext c;
    c.attrs.kashidas = kashidas;
    return c;
}

ResolvedParaAttrs paragraph(bool rtl, double kashida_width = 2) {
    ResolvedParaAttrs p;
    p.paragraph_direction = rtl ? "RightToLeftDirection" : "LeftToRightDirection";
    p.kashida_width = kashida_width;
    return p;
}

// One line over the whole text, one span in context 0.
LayoutLine line_over(const std::string& text, double extra = 0) {
    LayoutLine line;
    line.text = text;
    line.spans = {{0, 0, text.size()}};
    line.extra_per_space = extra;
    return line;
}

svgscene::AreaMeasureFn fixed_width(double w) {
    return [w](const std::string&, const svgscene::AreaFont&) { return w; };
}

LayoutLine finish(const std::string& text, bool rtl, double extra = 0,
                  svgscene::AreaMeasureFn measure = {}, double kashida_width = 2,
                  std::vector<RangeContext> contexts = {context()}) {
    LayoutLine line = line_over(text, extra);
    ParagraphLevelsCache cache;
    const std::vector<std::uint64_t> bounds = {0, text.size()};
    finish_line(line, 0, text, bounds, contexts, {paragraph(rtl, kashida_width)}, 0, measure,
                cache);
    return line;
}

}  // namespace

TEST(BidiText, ClassesAndTheRightToLeftTest) {
    EXPECT_EQ(bidi_class('a'), 0);
    EXPECT_EQ(bidi_class(0x05D0), 1);  // alef: R
    EXPECT_EQ(bidi_class(0x0628), 2);  // beh: AL
    EXPECT_EQ(bidi_class(0x0661), 6);  // Arabic-Indic one: AN
    EXPECT_EQ(bidi_class(0x0650), kBidiNonSpacingMark);
    EXPECT_EQ(bidi_class('1'), 3);
    EXPECT_EQ(bidi_class(0x110000), 0);
    EXPECT_TRUE(has_right_to_left("abc " + kHebrew));
    EXPECT_FALSE(has_right_to_left("abc \xC3\xA9t\xC3\xA9"));
    EXPECT_FALSE(has_right_to_left("\xD6"));  // a lone lead byte is not Hebrew
    const auto [cp, next] = bidi_decode_utf8("\xD7\xA9x", 0);
    EXPECT_EQ(cp, 0x05E9u);
    EXPECT_EQ(next, 2u);
    const auto [bad, after] = bidi_decode_utf8("\xFFx", 0);
    EXPECT_EQ(bad, 0xFFu);
    EXPECT_EQ(after, 1u);
}

TEST(BidiText, LevelsRunsAndOverrides) {
    const std::string text = "ab " + kHebrew + " cd";
    const auto levels = paragraph_bidi_levels(text, false, {});
    ASSERT_EQ(levels.size(), text.size());
    EXPECT_EQ(levels[0], 0);
    EXPECT_EQ(levels[3], 1);
    EXPECT_EQ(levels[4], 1);  // both bytes of a letter share its level
    const auto runs = line_bidi_runs(levels, 0, text.size(), false);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1], (BidiRun{3, 11, 1}));
    EXPECT_EQ(visual_run_order(runs), (std::vector<std::size_t>{0, 1, 2}));
    // Forcing the Hebrew left to right levels it with its neighbours.
    const auto forced = paragraph_bidi_levels(text, false, {{3, 11, 1}});
    EXPECT_EQ(line_bidi_runs(forced, 0, text.size(), false).size(), 1u);
    // Forcing Latin right to left in a right-to-left paragraph.
    const auto rtl = paragraph_bidi_levels("abc", true, {{0, 3, 2}});
    EXPECT_EQ(rtl, (std::vector<std::uint8_t>{1, 1, 1}));
    EXPECT_TRUE(paragraph_bidi_levels("", true, {}).empty());
}

TEST(BidiText, KashidaCandidatesFollowJoiningLetters) {
    // After the first two behs (each joins the next); not after the last.
    EXPECT_EQ(kashida_candidates(kBeh3), (std::vector<std::size_t>{2, 4}));
    // Alef joins only to the right: nothing after it; a mark stays with its letter.
    EXPECT_TRUE(kashida_candidates("\xD8\xA7\xD8\xA8").empty());
    EXPECT_EQ(kashida_candidates("\xD8\xA8\xD9\x8E\xD8\xA8"), (std::vector<std::size_t>{4}));
    EXPECT_TRUE(kashida_candidates("abc").empty());
}

TEST(LineFinishing, LatinLineInALeftToRightParagraphStaysAsItIs) {
    const LayoutLine line = finish("plain words", false, 2.5, fixed_width(3));
    EXPECT_FALSE(line.rtl);
    EXPECT_TRUE(line.visual_runs.empty());
    EXPECT_EQ(line.extra_per_space, 2.5);
}

TEST(LineFinishing, HebrewLineInARightToLeftParagraph) {
    const LayoutLine line = finish(kHebrew + " " + kHebrew, true);
    EXPECT_TRUE(line.rtl);
    ASSERT_EQ(line.visual_runs.size(), 1u);
    EXPECT_EQ(line.visual_runs[0].level, 1u);
    EXPECT_EQ(line.visual_runs[0].start, 0u);
    EXPECT_EQ(line.visual_runs[0].end, 17u);
    EXPECT_EQ(line.visual_runs[0].ranges, (std::vector<svgscene::RunPiece>{{0, 0, 17}}));
}

TEST(LineFinishing, MixedLatinAndArabicInVisualOrder) {
    // Right-to-left paragraph: the Latin word is embedded at level 2 and shows on the right.
    const std::string text = "abc " + kArabic;
    const LayoutLine line = finish(text, true);
    ASSERT_EQ(line.visual_runs.size(), 2u);
    EXPECT_EQ(line.visual_runs[0].start, 3u);
    EXPECT_EQ(line.visual_runs[0].level, 1u);
    EXPECT_EQ(line.visual_runs[1].start, 0u);
    EXPECT_EQ(line.visual_runs[1].end, 3u);
    EXPECT_EQ(line.visual_runs[1].level, 2u);
    // Left-to-right paragraph: three runs in logical order, the Arabic one odd.
    const LayoutLine ltr = finish(text + " def", false);
    ASSERT_EQ(ltr.visual_runs.size(), 3u);
    EXPECT_EQ(ltr.visual_runs[1].level, 1u);
    EXPECT_EQ(ltr.visual_runs[1].start, 4u);
}

TEST(LineFinishing, ADirectedRangeNeedsNoRightToLeftLetter) {
    RangeContext forced = context();
    forced.attrs.character_direction = "RightToLeftDirection";
    const LayoutLine line = finish("abc", false, 0, {}, 2, {forced});
    ASSERT_EQ(line.visual_runs.size(), 1u);
    EXPECT_EQ(line.visual_runs[0].level, 1u);
    // Vertical glyphs are never reordered.
    forced.attrs.vertical_glyphs = true;
    EXPECT_TRUE(finish("abc", false, 0, {}, 2, {forced}).visual_runs.empty());
}

TEST(LineFinishing, DiacriticOffsets) {
    // beh, kasra (below), beh, fatha (above).
    const std::string text = "\xD8\xA8\xD9\x90\xD8\xA8\xD9\x8E";
    RangeContext medium = context();
    medium.attrs.point_size = 12;
    medium.attrs.diacritic_position = "MediumPosition";
    auto marks = diacritic_adjustments(text, {{0, 0, text.size()}}, {medium});
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].offset, 2u);
    EXPECT_DOUBLE_EQ(marks[0].dy, 1.2);
    EXPECT_EQ(marks[1].offset, 6u);
    EXPECT_DOUBLE_EQ(marks[1].dy, -1.2);
    medium.attrs.y_offset_diacritic = 0.5;
    medium.attrs.x_offset_diacritic = 0.25;
    marks = diacritic_adjustments(text, {{0, 0, text.size()}}, {medium});
    EXPECT_DOUBLE_EQ(marks[0].dy, 0.7);
    EXPECT_DOUBLE_EQ(marks[1].dy, -1.7);
    EXPECT_DOUBLE_EQ(marks[1].dx, 0.25);

    RangeContext plain = context();
    EXPECT_TRUE(diacritic_adjustments(text, {{0, 0, text.size()}}, {plain}).empty());
    plain.attrs.x_offset_diacritic = 1;  // offsets alone move marks from their base position
    EXPECT_EQ(diacritic_adjustments(text, {{0, 0, text.size()}}, {plain}).size(), 2u);
    // Spans outside the text or the contexts count for nothing.
    EXPECT_TRUE(diacritic_adjustments(text, {{3, 0, 8}, {0, 0, 99}}, {medium}).empty());

    LayoutLine line = finish(text, true, 0, {}, 2, {medium});
    EXPECT_EQ(line.run.diacritics.size(), 2u);
}

TEST(Kashidas, TheTwoBudgets) {
    VisualRun run;
    run.start = 0;
    run.end = kBeh3.size();
    run.level = 1;
    run.ranges = {svgscene::RunPiece{0, 0, kBeh3.size()}};
    // Budget 12: two candidates take two tatweels of width 3 each.
    KashidaPlan plan = distribute_kashidas(kBeh3, {run}, {context()}, fixed_width(3), 3, 4, 2);
    EXPECT_EQ(plan.count, 4u);
    EXPECT_DOUBLE_EQ(plan.width, 12);
    EXPECT_EQ(plan.per_run, (std::vector<std::vector<std::uint64_t>>{{2, 2, 4, 4}}));
    // Budget 8: the second pass finds only 2 left.
    plan = distribute_kashidas(kBeh3, {run}, {context()}, fixed_width(3), 2, 4, 2);
    EXPECT_EQ(plan.count, 2u);
    EXPECT_DOUBLE_EQ(plan.width, 6);
    // Kashidas off, an even run, no measurer, no spaces, no width: nothing.
    EXPECT_EQ(distribute_kashidas(kBeh3, {run}, {context("KashidasOff")}, fixed_width(3), 3, 4, 2)
                  .count,
              0u);
    VisualRun even = run;
    even.level = 2;
    EXPECT_EQ(distribute_kashidas(kBeh3, {even}, {context()}, fixed_width(3), 3, 4, 2).count, 0u);
    EXPECT_EQ(distribute_kashidas(kBeh3, {run}, {context()}, {}, 3, 4, 2).count, 0u);
    EXPECT_EQ(distribute_kashidas(kBeh3, {run}, {context()}, fixed_width(3), 3, 0, 2).count, 0u);
    EXPECT_EQ(distribute_kashidas(kBeh3, {run}, {context()}, fixed_width(3), 3, 4, 0).count, 0u);
}

TEST(Kashidas, AHostileWidthFromTheFileStaysBounded) {
    VisualRun run;
    run.end = kBeh3.size();
    run.level = 1;
    run.ranges = {svgscene::RunPiece{0, 0, kBeh3.size()}};
    for (double width : {1e18, std::numeric_limits<double>::infinity(), 1e300}) {
        // A tatweel a millionth of a point wide against a budget of 100 points.
        const KashidaPlan plan =
            distribute_kashidas(kBeh3, {run}, {context()}, fixed_width(1e-6), 100, 1, width);
        EXPECT_EQ(plan.count, 2u * kMaxTatweelsPerPlace) << width;
        EXPECT_EQ(plan.per_run[0].size(), 2u * kMaxTatweelsPerPlace);
    }
    EXPECT_EQ(distribute_kashidas(kBeh3, {run}, {context()}, fixed_width(1), 100, 1,
                                  std::nan(""))
                  .count,
              0u);
}

TEST(Kashidas, FinishingALineTakesThemOutOfTheSpaceStretch) {
    // Two words of three behs and one space: four candidates of width 3 eat a budget of 12.
    const std::string text = kBeh3 + " " + kBeh3;
    const LayoutLine line = finish(text, true, 12, fixed_width(3));
    ASSERT_EQ(line.visual_runs.size(), 1u);
    EXPECT_EQ(line.visual_runs[0].kashidas, (std::vector<std::uint64_t>{2, 4, 9, 11}));
    EXPECT_EQ(line.extra_per_space, 0.0);
    // With room to spare the stretch shrinks by what the tatweels took.
    const LayoutLine wide = finish(text, true, 30, fixed_width(3));
    EXPECT_DOUBLE_EQ(wide.extra_per_space, 30 - 24);
    // No space in the line: no kashida.
    EXPECT_TRUE(finish(kBeh3, true, 12, fixed_width(3)).visual_runs[0].kashidas.empty());
}

TEST(LineFinishing, DirectionCodes) {
    EXPECT_EQ(direction_code("LeftToRightDirection"), 1);
    EXPECT_EQ(direction_code("RightToLeftDirection"), 2);
    EXPECT_EQ(direction_code("DefaultDirection"), 0);
}

TEST(LineFinishing, LineRangesFromTheComposedLine) {
    LayoutLine line;
    line.start = 4;
    svgscene::AreaTspan composed;
    composed.text_start = 10;
    composed.text_end = 16;  // six bytes: story offsets 4 to 10
    composed.hyphen_added = true;
    composed.soft_hyphens_removed = 2;
    line_ranges(line, composed, {0, 5, 8, 20});
    EXPECT_EQ(line.style_runs, (std::vector<RunRange>{{0, 4, 5}, {1, 5, 8}, {2, 8, 10}}));
    EXPECT_TRUE(line.hyphenated);
    EXPECT_EQ(line.soft_hyphens_removed, 2);
    composed.text_end = 3;  // no length: no runs
    line_ranges(line, composed, {0, 5});
    EXPECT_TRUE(line.style_runs.empty());
}

TEST(LineFinishing, ListMarkerAndInlineItemsFromTheComposedLine) {
    std::vector<ResolvedParaAttrs> paragraphs(2);
    auto marker = std::make_shared<ListMarker>();
    marker->text = "3.";
    marker->number = 3;
    paragraphs[1].list_marker = marker;

    svgscene::AreaTspan composed;
    composed.marker_text = "3.";
    composed.marker_x = 7.5;
    composed.marker_anchor = "end";
    struct Case {
        std::size_t paragraph;
        bool composed_marker;
        bool expect_marker;
    };
    for (const Case c : {Case{1, true, true}, Case{0, true, false}, Case{9, true, false},
                         Case{1, false, false}}) {
        LayoutLine line;
        svgscene::AreaTspan in = composed;
        if (!c.composed_marker) in.marker_text.clear();
        attach_list_marker(line, in, paragraphs, c.paragraph);
        EXPECT_EQ(line.list_marker != nullptr, c.expect_marker) << c.paragraph;
        if (c.expect_marker) {
            EXPECT_EQ(line.list_marker->number, 3);
            EXPECT_DOUBLE_EQ(line.list_marker_x, 7.5);
            EXPECT_EQ(line.marker_anchor, "end");
        }
    }

    svgscene::AnnotMark ruby;
    ruby.kind = 0;
    ruby.base_start = 2;
    ruby.base_end = 6;
    ruby.x = 1;
    composed.marks = {ruby};
    LayoutLine line;
    copy_inline_items(line, composed, 100, {0, 103, 200});
    ASSERT_EQ(line.items.size(), 1u);
    EXPECT_EQ(line.items[0].start, 102u);
    EXPECT_EQ(line.items[0].end, 106u);
    EXPECT_EQ(line.items[0].ranges, (std::vector<RunRange>{{0, 102, 103}, {1, 103, 106}}));
}
