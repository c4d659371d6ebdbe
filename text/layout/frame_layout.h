#pragma once
// Per-frame records of a story layout: what one frame of the thread holds (its Self, where its
// text starts, its lines), and the frame text a projection works from.

#include <cstdint>
#include <string>
#include <vector>

#include "text/layout/layout_line.h"
#include "text/story/decoration_paints.h"

namespace idml::proxy {

// One column rule in the frame's space: a vertical segment from (x0, y0) down to y1 or, in
// vertical text, a horizontal one from (x0, y0) across to x1.
struct ColumnRuleSegment {
    bool horizontal = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct FrameLayout {
    std::string frame_self;
    std::uint64_t text_start = 0;  // story offset where the frame's text begins
    // The story text from text_start to the end of the frame's last line.
    std::string frame_text;
    std::vector<LayoutLine> lines;  // cells in order
    bool is_last = false;
    bool shows_overset = false;
    // The frame's column rule (weight, colour, stroke type and kind, dashes) and where it is
    // drawn; no segments when the frame draws none.
    ColumnRuleAttrs column_rule;
    std::vector<ColumnRuleSegment> column_rule_segments;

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
