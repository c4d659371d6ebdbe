#pragma once
// The footnotes a story layout placed and the footnote areas at the foot of its cells; the
// projection draws them beside the frames' own lines.

#include <cstdint>
#include <string>
#include <vector>

#include "text/layout/layout_line.h"
#include "text/layout/range_context.h"

namespace idml::proxy {

// The band at the foot of a cell that holds footnotes, with its separator rule; coordinates in
// the frame's text space.
struct FootnoteArea {
    std::int32_t id = 0;
    std::uint32_t frame = 0;  // index into the layout's frames
    bool rule_on = false;
    double rule_y = 0;
    double rule_x0 = 0;
    double rule_x1 = 0;
    double rule_weight = 0;
    std::string rule_color;
    double rule_tint = 100;
    std::uint64_t first_footnote = 0;  // into the layout's footnotes
    std::uint64_t footnote_count = 0;
};

struct FootnoteLayout {
    std::uint64_t index = 0;  // among the story's footnotes, in story order
    std::uint64_t offset = 0;  // story offset of its reference
    std::string reference_marker;  // the number shown at the reference
    std::int32_t area = 0;    // id of the area that holds it
    double x = 0, y = 0;      // text origin
    double width = 0, height = 0;
    std::string text;
    std::vector<RangeContext> contexts;
    std::vector<LayoutLine> lines;
};

}  // namespace idml::proxy
