// Paragraph rules, borders and shading boxes collected from a layout's lines: judged per group
// of lines one paragraph shows in one cell, with the width modes, the rule kept in its frame,
// groups of drop-cap lines and borders whose offsets leave no height.
#include <gtest/gtest.h>

#include "text/layout/story_layout.h"

using idml::proxy::LayoutLine;
using idml::proxy::ParagraphDecoration;
using idml::proxy::StoryLayout;

namespace {

LayoutLine line(std::int32_t cell, std::uint64_t start, std::uint64_t end, double baseline,
                double drop_cap = 0) {
    LayoutLine l;
    l.cell = cell;
    l.frame = cell;
    l.start = start;
    l.end = end;
    l.baseline = baseline;
    l.size = 10;
    l.height = 12;
    l.drop_cap_size = drop_cap;
    return l;
}

// Two paragraphs "aaaa bbbb\n" (0-10) and "cccc" (10-14); two frames of one cell each at x 10,
// y 20, 100 wide; paragraph 0 has indents 5 and 15.
StoryLayout two_frames(const std::vector<std::vector<LayoutLine>>& frame_lines) {
    StoryLayout layout;
    layout.text = "aaaa bbbb\ncccc";
    layout.paragraph_starts = {0, 10};
    layout.run_paragraph_starts = {0, 10};
    layout.paragraphs.resize(2);
    layout.paragraphs[0].left_indent = 5;
    layout.paragraphs[0].right_indent = 15;
    for (int c = 0; c < 2; ++c) {
        idml::proxy::LayoutCell cell;
        cell.frame = c;
        cell.x = 10;
        cell.y = 20;
        cell.width = 100;
        cell.height = 50;
        layout.cells.push_back(cell);
    }
    for (const auto& lines : frame_lines) {
        idml::proxy::FrameLayout frame;
        frame.lines = lines;
        layout.frames.push_back(frame);
    }
    return layout;
}

}  // namespace

TEST(DecorationBoxes, NothingWithoutDecorations) {
    StoryLayout layout = two_frames({{line(0, 0, 10, 30)}, {line(1, 10, 14, 30)}});
    layout.decorations.resize(3);
    layout.collect_decorations();
    EXPECT_TRUE(layout.decorations.empty());
}

TEST(DecorationBoxes, AParagraphSplitOverTwoFrames) {
    StoryLayout layout = two_frames(
        {{line(0, 0, 5, 30)}, {line(1, 5, 10, 34), line(1, 10, 14, 46)}});
    auto& p = layout.paragraphs[0];
    p.rule_above.on = true;
    p.rule_above.offset = 12;
    p.rule_above.left_indent = 1;
    p.rule_above.right_indent = 2;
    p.rule_above.width = "TextWidth";
    p.rule_below.on = true;
    p.rule_below.offset = 3;  // ColumnWidth
    p.border.on = true;
    p.border.offsets = {1, 2, 3, 4};
    layout.collect_decorations();
    ASSERT_EQ(layout.decorations.size(), 2u);

    const ParagraphDecoration& first = layout.decorations[0];
    EXPECT_EQ(first.frame, 0u);
    EXPECT_EQ(first.cell, 0);
    EXPECT_TRUE(first.has_rule_above);
    EXPECT_FALSE(first.has_rule_below);
    EXPECT_DOUBLE_EQ(first.rule_above_left, 16);    // 10 + 5 indent + 1
    EXPECT_DOUBLE_EQ(first.rule_above_right, 93);   // 110 - 15 indent - 2
    EXPECT_DOUBLE_EQ(first.rule_above_y, 18);       // baseline 30 - 12, not kept in the frame
    ASSERT_TRUE(first.has_border);
    EXPECT_DOUBLE_EQ(first.border_left, 9);         // column 10 - 1
    EXPECT_DOUBLE_EQ(first.border_top, 19);         // 30 - 8 - 3
    EXPECT_DOUBLE_EQ(first.border_width, 103);      // 110 + 2 - 9
    EXPECT_DOUBLE_EQ(first.border_height, 19);      // 22 + 12 + 4 - 19

    const ParagraphDecoration& second = layout.decorations[1];
    EXPECT_EQ(second.frame, 1u);
    EXPECT_EQ(second.paragraph, 0u);
    EXPECT_FALSE(second.has_rule_above);
    EXPECT_TRUE(second.has_rule_below);
    EXPECT_DOUBLE_EQ(second.rule_below_left, 10);   // the whole column
    EXPECT_DOUBLE_EQ(second.rule_below_right, 110);
    EXPECT_DOUBLE_EQ(second.rule_below_y, 37);
    EXPECT_TRUE(second.has_border);
    EXPECT_FALSE(second.has_shading);
    EXPECT_EQ(second.shading_width, 0);
}

TEST(DecorationBoxes, RuleKeptInItsFrameDropCapsAndEmptyBorders) {
    {
        StoryLayout layout = two_frames({{line(0, 0, 10, 25)}, {}});
        layout.paragraphs[0].rule_above.on = true;
        layout.paragraphs[0].rule_above.offset = 20;
        layout.paragraphs[0].rule_above.line_weight = 4;
        layout.paragraphs[0].rule_above.keep_in_frame = true;
        layout.collect_decorations();
        ASSERT_EQ(layout.decorations.size(), 1u);
        EXPECT_DOUBLE_EQ(layout.decorations[0].rule_above_y, 22);  // cell top 20 + 4 / 2
    }
    {
        // Every line of the group holds drop caps: the scans stop at the group's ends, so the
        // first line is the last of the group and the last line the first.
        StoryLayout layout =
            two_frames({{line(0, 0, 4, 30, 20), line(0, 4, 10, 40, 20)}, {}});
        layout.paragraphs[0].shading_on = true;
        layout.collect_decorations();
        ASSERT_EQ(layout.decorations.size(), 1u);
        EXPECT_DOUBLE_EQ(layout.decorations[0].shading_top, 32);     // 40 - 8
        EXPECT_DOUBLE_EQ(layout.decorations[0].shading_height, 2);   // 30 - 8 + 12 - 32
        EXPECT_DOUBLE_EQ(layout.decorations[0].shading_width, 100);
    }
    {
        StoryLayout layout = two_frames({{line(0, 0, 10, 30)}, {}});
        layout.paragraphs[0].border.on = true;
        layout.paragraphs[0].border.offsets = {0, 0, 0, -40};
        layout.collect_decorations();
        ASSERT_EQ(layout.decorations.size(), 1u);
        EXPECT_DOUBLE_EQ(layout.decorations[0].border_height, 0);
    }
}
