#pragma once
// Per-frame records of a story layout: what one frame of the thread holds (its Self, where its
// text starts, its lines), and the frame text a projection works from.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/part_node_ref.h"
#include "text/layout/layout_line.h"
#include "text/story/decoration_paints.h"
#include "text/story/tab_stops.h"

namespace idml::proxy {

// One column rule in the frame's space: a vertical segment from (x0, y0) down to y1 or, in
// vertical text, a horizontal one from (x0, y0) across to x1.
struct ColumnRuleSegment {
    bool horizontal = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The frame's baseline grid, from the first of its cells that has one.
struct FrameBaselineGrid {
    bool enabled = false;
    double origin = 0;
    double increment = 0;
};

// One tab stop of a cell with the text the pass keeps beside it.
struct CellTabStop {
    TabStop stop;
    std::string text;
};

// One frame of the story's thread: where its text starts and ends, its lines and what the
// projection draws from its options.
struct FrameLayout {
    std::uint32_t kind = 0;
    std::uint64_t identifier = 0;
    std::string frame_self;
    std::string next_self;      // NextTextFrame, empty for none or "n"
    std::string previous_self;  // PreviousTextFrame, likewise
    PartNodeRef frame_ref;      // the frame's page item
    Mat2x3 transform;           // the frame's ItemTransform
    Rect content;               // the path bounds less the insets
    std::vector<Rect> cell_rects;                     // one per cell of the frame, in order
    std::vector<std::uint8_t> cell_flags;             // one per cell; 1 where the layout has none
    std::vector<std::vector<CellTabStop>> cell_tabs;  // empty when no cell has a tab stop
    std::vector<Rect> columns;  // column rectangles, reversed for right-to-left text
    FrameBaselineGrid baseline_grid;
    std::string vertical_justification;  // "top", "center", "bottom" or "justify"
    std::string first_baseline;          // "ascent", "cap", "leading", "embox", ...
    double first_baseline_min = 0;
    double vertical_threshold = 0;
    std::uint64_t text_start = 0;  // story offset where the frame's text begins
    // The story text from text_start to the end of the frame's last line, clipped to the story.
    std::string frame_text;
    std::vector<LayoutLine> lines;  // cells in order
    bool is_last = false;        // the chain ends in this frame
    bool shows_overset = false;  // is_last and the layout is overset
    // The frame's column rule (weight, colour, stroke type and kind, dashes) and where it is
    // drawn; no segments when the frame draws none.
    ColumnRuleAttrs column_rule;
    std::vector<ColumnRuleSegment> column_rule_segments;
    // (table index, table-cell index) of the table cells the frame shows, and each such table
    // once.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> table_cells;
    std::vector<std::uint64_t> tables;

    // The story bytes composed into the frame.
    [[nodiscard]] std::uint64_t length() const { return frame_text.size(); }
};

// One run of a projected frame's text.
struct FrameTextRun {
    std::string text;
    std::uint64_t end = 0;  // story offset after the run; 0 when not known
};

// The text laid in one frame, as the projection of that frame sees it.
struct FrameText {
    std::uint64_t start = 0;  // story offset of the frame's first byte
    std::string text;
    std::vector<FrameTextRun> runs;
};

}  // namespace idml::proxy
