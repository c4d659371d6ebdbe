#pragma once
// The boxes of one paragraph's decorations in one cell of a frame: rule above and below,
// border and shading, in the frame's own space. The layout computes them once its frames hold
// their lines; the projection draws them before the frame's text.

#include <cstdint>

namespace idml::proxy {

struct ParagraphDecoration {
    std::uint64_t paragraph = 0;  // index into the layout's paragraphs
    std::uint32_t frame = 0;      // index into the layout's frames
    std::int32_t cell = 0;
    bool has_rule_above = false;
    bool has_rule_below = false;
    bool has_border = false;
    bool has_shading = false;
    double rule_above_left = 0, rule_above_right = 0, rule_above_y = 0;
    double rule_below_left = 0, rule_below_right = 0, rule_below_y = 0;
    double border_left = 0, border_top = 0, border_width = 0, border_height = 0;
    double shading_left = 0, shading_top = 0, shading_width = 0, shading_height = 0;
};

}  // namespace idml::proxy
