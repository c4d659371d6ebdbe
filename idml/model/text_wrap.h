#pragma once
// What a page item asks of text that meets it: its TextWrapPreference in the form in effect
// (object-style cascade applied) as a plain record, the element itself for the contour code,
// numeric ContourOption values, and how far the item's stroke reaches out of and into its path.

#include <string>
#include <utility>

#include "idml/model/object_style_cascade.h"
#include "idml/model/page_item_model.h"

namespace idml {

struct TextWrapPref {
    bool present = false;
    std::string mode;
    bool inverse = false;
    bool apply_to_master_page_only = false;
    std::string side;
    double offset_top = 0;
    double offset_left = 0;
    double offset_bottom = 0;
    double offset_right = 0;
    bool has_contour_option = false;
    std::string contour_type;
    bool include_inside_edges = false;
    std::string contour_path_name;

    // Present, with a mode neither empty nor "None".
    [[nodiscard]] bool active() const { return present && !mode.empty() && mode != "None"; }
};

// The merged TextWrapPreference of the item, or of its placed graphic when only the graphic's
// wrap is active.
[[nodiscard]] EffectiveElement effective_text_wrap(const PageItemModel& item);
[[nodiscard]] double contour_option_number(const PageItemModel& item, const std::string& name,
                                           double fallback);
// (outside, inside): the stroke's reach out of and into the item's path.
[[nodiscard]] std::pair<double, double> stroke_extents(const PageItemModel& item);

}  // namespace idml
