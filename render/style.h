#pragma once
// The resolved presentation properties of one element (`Style`) and the cascade step that
// computes them from the parent's: style declarations win over attributes of the same name,
// everything not set inherits.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "render/values.h"
#include "svgscene/core/node.h"

namespace svgscene {

struct DecorationRule {
    bool colour_set = false;
    Argb colour = 0;
    bool gap_set = false;
    Argb gap_colour = 0;
    bool weight_set = false;
    double weight = 0;
    bool offset_set = false;
    double offset = 0;
    std::vector<double> dash;
    std::vector<double> stripe;
};

struct Style {
    bool fill_none = false;
    Argb fill_colour = 0xFF000000u;
    std::string fill_reference;
    double fill_opacity = 1;
    bool even_odd_fill = false;
    bool stroke_none = true;
    Argb stroke_colour = 0xFF000000u;
    std::string stroke_reference;
    double stroke_opacity = 1;
    double stroke_width = 1;
    int line_cap = 0;   // 0 butt, 1 round, 2 square
    int line_join = 0;  // 0 miter, 1 round, 2 bevel
    double miter_limit = 4;
    std::vector<float> dash_array;
    double dash_offset = 0;
    bool stroke_first = false;
    bool font_substituted = false;
    bool paragraph_override = false;
    bool character_override = false;
    std::string marker_start, marker_mid, marker_end;
    std::string font_family = "Sans";
    double font_size = 24;
    int font_weight = 400;
    int font_slant = 0;  // 0 normal, 1 italic, 2 oblique
    int font_width_class = 5;
    double font_stretch = 100;
    std::vector<std::pair<std::uint32_t, float>> variation_axes;
    int text_anchor = 0;  // 0 start, 1 middle, 2 end
    bool preserve_space = false;
    int decorations = 0;     // 1 underline, 2 overline, 4 line-through
    int text_transform = 0;  // 0 none, 1 uppercase, 2 lowercase
    bool small_caps = false;
    int baseline_shift_kind = 0;  // 0 none, 1 super, 2 sub, 3 length
    double baseline_shift = 0;
    double superscript_size = 0, superscript_position = 0;
    double subscript_size = 0, subscript_position = 0;
    double small_cap_size = 0;
    double letter_spacing = 0;
    double word_spacing = 0;
    bool kerning = true;
    bool optical_kerning = false;
    double skew = 0;
    double kern = 0;
    bool right_to_left = false;
    int bidi_override = -1;
    bool vertical_cell = false;
    double horizontal_scale = 1;
    double vertical_scale = 1;
    std::string font_features;
    DecorationRule underline_rule;
    DecorationRule strikethrough_rule;
    Argb current_colour = 0xFF000000u;
    bool visible = true;
};

// The element's declarations and attributes, looked up declaration first.
struct StyleSource {
    StyleDeclarations declarations;
    const Node* element = nullptr;
    [[nodiscard]] const std::string* value(const std::string& name) const;
};

Style& cascade_style(Style& out, const Style& parent, const Node& element);

[[nodiscard]] int parse_font_weight(const std::string& value, int inherited);
[[nodiscard]] bool parse_paint_order(const std::string& value, bool inherited);
void read_decoration_rule(const StyleSource& source, const std::string& prefix,
                          DecorationRule& rule);
[[nodiscard]] std::vector<double> parse_rule_numbers(const std::string& value);
// The dash rule of `stroke-dasharray`: negatives and all-zero lists give none, odd lists repeat.
[[nodiscard]] std::vector<float> parse_dash_array(const std::string& value);

}  // namespace svgscene
