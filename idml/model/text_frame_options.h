#pragma once
// The TextFramePreference of a text frame read into values, and what the story layout derives
// from it: the text area inside the insets, the column count and the column rectangles with the
// gaps between them. Pure readers and arithmetic, safe on any thread.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "idml/model/item_geometry.h"
#include "svgscene/core/node.h"

namespace idml {

// The widest column count a frame can have.
inline constexpr std::int32_t kMaxTextColumns = 40;

struct TextFrameOptions {
    bool present = false;
    std::int32_t text_column_count = 1;  // 1 to 40
    double text_column_gutter = 0;
    bool use_fixed_column_width = false;
    double text_column_fixed_width = 0;
    double inset_top = 0;
    double inset_left = 0;
    double inset_bottom = 0;
    double inset_right = 0;
    std::int32_t inset_count = 0;  // 0 not given, 1 one value for all sides, 4 four values
    std::string vertical_justification;
    std::string first_baseline_offset;
    double minimum_first_baseline_offset = 0;
    double vertical_threshold = 0;
    bool vertical_balance_columns = false;
    bool ignore_wrap = false;
    bool use_flexible_column_width = false;
    double text_column_max_width = 0;
    std::string auto_sizing_type;
    std::string auto_sizing_reference_point;
    bool use_minimum_height_for_auto_sizing = false;
    double minimum_height_for_auto_sizing = 0;
    bool use_minimum_width_for_auto_sizing = false;
    double minimum_width_for_auto_sizing = 0;
    bool use_no_line_breaks_for_auto_sizing = false;
    bool column_rule_override = false;
    double column_rule_offset = 0;
    double column_rule_top_inset = 0;
    double column_rule_bottom_inset = 0;
    bool column_rule_inset_chain_override = true;
    double column_rule_stroke_width = 1;
    std::string column_rule_stroke_color;
    std::string column_rule_stroke_type;
    double column_rule_stroke_tint = 100;
    bool column_rule_overprint_override = false;

    TextFrameOptions() = default;

    // The area inside the insets; never of negative size.
    [[nodiscard]] Rect inset_rect(const Rect& frame) const;
    // 1 to 40 columns for an extent along the column axis.
    [[nodiscard]] std::int32_t column_count_for(double extent) const;
    [[nodiscard]] std::vector<Rect> columns(const Rect& frame, bool vertical) const;
    // (centre, width) of each gap between adjacent columns.
    [[nodiscard]] std::vector<std::pair<double, double>> column_gutters(const Rect& frame,
                                                                        bool vertical) const;
};

// An absent or empty value gives the default, exactly "true" true, anything else false.
[[nodiscard]] bool read_bool_attr(const svgscene::Node& element, const std::string& name,
                                  bool fallback);
// A TextColumnCount value as a count: truncated toward zero with saturation, then 1 to 40.
[[nodiscard]] std::int32_t column_count_of(double value);
void read_inset_spacing(const svgscene::Node& preference, TextFrameOptions& options);
// From the node's TextFramePreference child; the defaults when it has none.
[[nodiscard]] TextFrameOptions read_text_frame_preference(const svgscene::Node& node);

}  // namespace idml
