#pragma once
// Per-frame records of a story layout: what one frame of the thread holds (its Self, where its
// text starts, its lines), and the frame text a projection works from.

#include <cstdint>
#include <string>
#include <vector>

#include "text/layout/layout_line.h"

namespace idml::proxy {

struct FrameLayout {
    std::string frame_self;
    std::uint64_t text_start = 0;  // story offset where the frame's text begins
    // The story text from text_start to the end of the frame's last line.
    std::string frame_text;
    std::vector<LayoutLine> lines;  // cells in order
    bool is_last = false;
    bool shows_overset = false;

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
