#pragma once
// The invariants every composed story layout keeps, checked by the generated and the real-file
// tests of the layout driver: one span and one first-line index per cell, every cell's frame in
// the frame list, overset shown by the last frame only, one text flow record for a story without
// tables that carries the story's counters and overset, and each cell's lines where its first
// line index says.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "text/layout/story_layout.h"

namespace qv::test {

inline void expect_layout_invariants(const idml::proxy::StoryLayout& layout) {
    using idml::proxy::StoryLayout;
    ASSERT_TRUE(layout.composed);
    const std::size_t cells = layout.cells.size();
    EXPECT_EQ(layout.cell_spans.size(), cells);
    ASSERT_EQ(layout.cell_first_line.size(), cells);
    for (std::size_t c = 0; c < cells; ++c) {
        const auto frame = layout.cells[c].frame;
        ASSERT_GE(frame, 0);
        ASSERT_LT(static_cast<std::size_t>(frame), layout.frames.size()) << "cell " << c;
    }
    for (const idml::proxy::FrameLayout& frame : layout.frames)
        EXPECT_EQ(frame.shows_overset, frame.is_last && layout.overset) << frame.frame_self;
    if (!layout.frames.empty()) {
        EXPECT_TRUE(layout.frames.back().is_last);
    }

    bool any_table = false;
    for (const StoryLayout::FlowRecord& record : layout.flow_records)
        any_table = any_table || record.is_table;
    if (any_table || layout.ledger_tables != 0) return;
    ASSERT_EQ(layout.flow_records.size(), 1u);
    const StoryLayout::FlowRecord& record = layout.flow_records.front();
    EXPECT_FALSE(record.is_table);
    EXPECT_EQ(record.start_cell, 0u);
    EXPECT_EQ(layout.text_block_count, 1u);
    EXPECT_TRUE(idml::proxy::equal_but_residual(record.counters, idml::proxy::counters(layout)));
    EXPECT_EQ(record.overset, layout.overset);
    double residual = 0;
    for (const idml::proxy::CellContribution& c : record.contributions) {
        residual = std::max(residual, c.counters.justification_residual);
        ASSERT_LT(c.cell, cells);
        const auto& lines =
            layout.frames[static_cast<std::size_t>(layout.cells[c.cell].frame)].lines;
        const std::uint64_t first = layout.cell_first_line[c.cell] + c.first_line;
        ASSERT_LE(first + c.line_count, lines.size());
        for (std::uint64_t i = first; i < first + c.line_count; ++i)
            EXPECT_EQ(lines[i].cell, static_cast<std::int32_t>(c.cell));
    }
    EXPECT_EQ(residual, layout.justification_residual);
}

// The largest end of any line of the layout.
inline std::uint64_t last_line_end(const idml::proxy::StoryLayout& layout) {
    std::uint64_t end = 0;
    for (const auto& frame : layout.frames)
        for (const auto& line : frame.lines) end = std::max(end, line.end);
    return end;
}

// Cell spans contiguous and increasing; each frame's lines in story order, its text the story
// text of its lines (beginning at its first line); the overset length what no line holds.
inline void expect_thread_order(const idml::proxy::StoryLayout& layout) {
    std::uint64_t previous_end = 0;
    bool first = true;
    for (const auto& span : layout.cell_spans) {
        if (!span.has_text) continue;
        EXPECT_LE(span.start, span.end);
        if (!first) {
            EXPECT_EQ(span.start, previous_end);
        }
        first = false;
        previous_end = span.end;
    }
    std::uint64_t line_start = 0;
    for (const auto& frame : layout.frames) {
        for (const auto& line : frame.lines) {
            EXPECT_GE(line.start, line_start) << frame.frame_self;
            line_start = line.start;
        }
        if (frame.lines.empty()) continue;
        EXPECT_EQ(frame.text_start, frame.lines.front().start) << frame.frame_self;
        const std::uint64_t end =
            std::min<std::uint64_t>(frame.lines.back().end, layout.text.size());
        if (!layout.overset || !frame.is_last) {
            // A line ends where its paragraph ends; the frame's text also holds the paragraph
            // separator after its last line.
            const std::string lines_text =
                layout.text.substr(frame.text_start, end - frame.text_start);
            EXPECT_TRUE(frame.frame_text == lines_text || frame.frame_text == lines_text + "\n")
                << frame.frame_self << ": " << frame.frame_text << " / " << lines_text;
        }
    }
    const std::uint64_t text = layout.text.size();
    const std::uint64_t end = last_line_end(layout);
    EXPECT_EQ(idml::proxy::overset_length(layout), layout.overset && end < text ? text - end : 0);
}

}  // namespace qv::test
