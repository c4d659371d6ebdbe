#pragma once
// What laying text along a path reports: one placement per glyph and the start, middle and end
// handles of the text on its path (the type-on-a-path brackets). The layout itself is
// TextEngine::collect_runs; the handles TextEngine::text_path_handles.

#include <vector>

namespace svgscene {

struct TextPathPlacement {
    int span_index = 0;
    double pen_start = 0;  // along the text
    double pen_end = 0;    // the next glyph's pen start, or the text length for the last
    double distance = 0;   // along the path, also for a glyph that was dropped
    double x = 0, y = 0;
    double angle = 0;  // radians
    bool placed = false;
};

struct TextPathHandle {
    double distance = 0, x = 0, y = 0, angle = 0;
};

struct TextPathHandles {
    bool valid = false;
    double path_length = 0;
    double text_length = 0;
    double start_offset = 0;
    double start_shift = 0;  // displacement of the text start from start_offset
    double end_offset = -1;
    double half_span = 0;
    TextPathHandle start, middle, end;
    bool reverse_side = false;
};

}  // namespace svgscene
