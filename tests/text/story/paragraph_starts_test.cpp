// Paragraph starts from range contexts, offsets to paragraphs, and which paragraphs a projected
// frame carries overrides for (with the return-mode text and a frame that starts mid-paragraph).
#include "text/story/paragraph_starts.h"

#include <gtest/gtest.h>

#include "text/composer/para_override_text.h"

using namespace idml::proxy;

namespace {

std::vector<RangeContext> contexts_in(std::vector<std::uint64_t> paragraphs) {
    std::vector<RangeContext> out;
    for (std::uint64_t p : paragraphs) {
        RangeContext c;
        c.paragraph = p;
        out.push_back(c);
    }
    return out;
}

}  // namespace

TEST(ParagraphStarts, FromFirstContextsWithGapsFilledFromTheNext) {
    struct Case {
        std::vector<std::uint64_t> paragraphs;
        std::vector<std::uint64_t> offsets;
        std::uint64_t count;
        std::vector<std::uint64_t> expected;
    } cases[] = {
        {{0, 0, 2}, {0, 5, 9}, 3, {0, 9, 9}},        // paragraph 1 has no context
        {{}, {}, 3, {0, 0, 0}},                      // no contexts at all
        {{0, 1}, {0, 4}, 4, {0, 4, 4, 4}},           // trailing paragraphs take the last offset
        {{0, 1, 7}, {0, 3, 6}, 2, {0, 3}},           // a paragraph index beyond the count
        {{0, 1, 2}, {0, 3}, 3, {0, 3, 3}},           // fewer offsets than contexts
        {{1, 0}, {2, 8}, 2, {8, 2}},                 // first context of each paragraph wins
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paragraph_starts(contexts_in(c.paragraphs), c.offsets, c.count), c.expected);
    }
    EXPECT_EQ(paragraph_of_offset(contexts_in({0, 0, 2}), {0, 5, 9}, 3, 9), 2u);
    EXPECT_EQ(paragraph_of_offset(contexts_in({0, 0, 2}), {0, 5, 9}, 3, 8), 0u);
}

TEST(ParagraphStarts, IndexAtOrBefore) {
    const std::vector<std::uint64_t> v = {0, 10, 20};
    EXPECT_EQ(index_at_or_before(v, 10), 1u);
    EXPECT_EQ(index_at_or_before(v, 9), 0u);
    EXPECT_EQ(index_at_or_before(v, 25), 2u);
    EXPECT_EQ(index_at_or_before({}, 5), 0u);
    EXPECT_EQ(index_at_or_before({5, 6}, 1), 0u);
    // Equal starts (an empty paragraph): the last of them.
    EXPECT_EQ(index_at_or_before({0, 4, 4, 9}, 4), 2u);
}

namespace {

// Paragraphs start at 0, 10, 20, 30.
StoryLayout four_paragraphs() {
    StoryLayout layout;
    layout.paragraphs.resize(4);
    layout.paragraph_starts = {0, 10, 20, 30};
    return layout;
}

FrameText frame_text(std::uint64_t start, std::vector<std::uint64_t> run_ends) {
    FrameText f;
    f.start = start;
    for (std::uint64_t end : run_ends) f.runs.push_back({"", end});
    return f;
}

}  // namespace

TEST(FrameParagraphs, TheFramesParagraphsAndTheNextOne) {
    const StoryLayout layout = four_paragraphs();
    struct Case {
        std::uint64_t start;
        std::vector<std::uint64_t> ends;
        std::size_t first, last;
        bool inside;
    } cases[] = {
        {10, {15, 20}, 1, 2, false},  // whole paragraph 1; its last byte 19 is in 1
        {15, {18}, 1, 2, true},       // the middle of a paragraph and the next one
        {0, {5, 0}, 0, 1, false},     // runs without an end are ignored
        {30, {35}, 3, 3, false},      // no paragraph after the last
        {12, {}, 1, 2, true},         // no runs: the frame's start is its last byte
        {5, {25}, 0, 3, true},
    };
    for (const Case& c : cases) {
        const FrameParagraphs r = frame_paragraphs(layout, frame_text(c.start, c.ends), false);
        SCOPED_TRACE(c.start);
        EXPECT_TRUE(r.any);
        EXPECT_EQ(r.first, c.first);
        EXPECT_EQ(r.last, c.last);
        EXPECT_EQ(r.starts_inside, c.inside);
    }
    EXPECT_FALSE(frame_paragraphs(StoryLayout{}, frame_text(0, {4}), false).any);
}

TEST(FrameParagraphs, ReturnModeNeedsABreakNote) {
    StoryLayout layout = four_paragraphs();
    EXPECT_FALSE(frame_paragraphs(layout, frame_text(10, {20}), true).any);
    // A note beyond the frame's paragraphs does not count; within them, it does.
    layout.paragraphs[3].break_note = "NextColumn";
    EXPECT_FALSE(frame_paragraphs(layout, frame_text(10, {20}), true).any);
    layout.paragraphs[2].break_note = "NextFrame";
    const FrameParagraphs r = frame_paragraphs(layout, frame_text(10, {20}), true);
    EXPECT_TRUE(r.any);
    EXPECT_EQ(r.first, 1u);
    EXPECT_EQ(r.last, 2u);
}

TEST(FrameParagraphs, AFrameStartingInsideAParagraphDropsItsStartMembers) {
    svgscene::AreaParaOverride o;
    o.drop_cap_characters = 2;
    o.drop_cap_lines = 3;
    o.drop_cap_detail = 1;
    o.second_break_before = 1;
    o.indent_left = 4;
    drop_frame_start_members(o);
    svgscene::AreaParaOverride expected;
    expected.indent_left = 4;
    EXPECT_EQ(o, expected);
}

TEST(FrameParaOverrides, TextsOfAFrameStartingMidParagraphAndAtAStart) {
    StoryLayout layout = four_paragraphs();
    layout.paragraphs[1].drop_cap_characters = 2;
    layout.paragraphs[1].drop_cap_lines = 3;
    layout.paragraphs[1].break_note = "NextFrame";  // starts a new frame
    layout.paragraphs[2].left_indent = 7;

    // Mid paragraph 1: paragraphs 1 and 2, the first without its drop cap or start break.
    const auto mid = svgscene::decode_para_overrides(
        frame_para_overrides(layout, frame_text(15, {18}), false));
    ASSERT_EQ(mid.size(), 2u);
    EXPECT_FALSE(mid[0].drop_cap_characters.has_value());
    EXPECT_FALSE(mid[0].drop_cap_lines.has_value());
    EXPECT_FALSE(mid[0].second_break_before.has_value());
    EXPECT_EQ(mid[1].indent_left, 7.0);

    // At paragraph 1's start the drop cap stays.
    const auto at_start = svgscene::decode_para_overrides(
        frame_para_overrides(layout, frame_text(10, {18}), false));
    ASSERT_EQ(at_start.size(), 2u);
    EXPECT_EQ(at_start[0].drop_cap_characters, 2);
    EXPECT_EQ(at_start[0].drop_cap_lines, 3);
    EXPECT_EQ(at_start[0].break_before, true);  // from the break note

    // The return text drops the break notes from the overrides.
    const std::string with_notes = frame_para_overrides(layout, frame_text(10, {18}), false);
    const std::string returned = frame_para_overrides(layout, frame_text(10, {18}), true);
    EXPECT_FALSE(returned.empty());
    EXPECT_NE(returned, with_notes);
    const auto back = svgscene::decode_para_overrides(returned);
    ASSERT_FALSE(back.empty());
    EXPECT_FALSE(back[0].break_before.has_value());
    EXPECT_EQ(back[0].drop_cap_characters, 2);

    // Without any break note there is no return text; without paragraphs, no text at all.
    layout.paragraphs[1].break_note.clear();
    EXPECT_TRUE(frame_para_overrides(layout, frame_text(10, {18}), true).empty());
    EXPECT_TRUE(frame_para_overrides(StoryLayout{}, frame_text(0, {3}), false).empty());
}
