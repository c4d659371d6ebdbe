#pragma once
// The document's text preferences with their defaults, read from its TextPreference element:
// the sizes and positions of raised, lowered and small-capital text among them.

#include <string>
#include <utility>
#include <vector>

#include "idml/model/doc_model.h"

namespace idml {

// Sizes and positions in percent; key increments in points (kerning in thousandths of an em).
struct TextPreferences {
    bool present = false;
    bool typographers_quotes = true;
    bool highlight_hj_violations = false;
    bool highlight_keeps = false;
    bool highlight_substituted_glyphs = false;
    bool highlight_custom_spacing = false;
    bool highlight_substituted_fonts = true;
    bool highlight_kinsoku = false;
    bool use_optical_size = true;
    bool use_paragraph_leading = false;
    double superscript_size = 58.3;
    double superscript_position = 33.3;
    double subscript_size = 58.3;
    double subscript_position = 33.3;
    double small_cap = 70.0;
    double leading_key_increment = 2.0;
    double baseline_shift_key_increment = 2.0;
    double kerning_key_increment = 20.0;
    bool show_invisibles = false;
    bool justify_text_wraps = false;
    bool abut_text_to_text_wrap = true;
    bool z_order_text_wrap = false;
    bool link_text_files_when_importing = false;
    bool quote_characters_rotated_in_vertical = true;
    bool use_new_vertical_scaling = false;
    bool use_cid_mojikumi = false;
    bool enable_style_preview_mode = false;
    bool smart_text_reflow = true;
    std::string add_pages = "EndOfStory";
    bool limit_to_master_text_frames = true;
    bool preserve_facing_page_spreads = false;
    bool delete_empty_pages = false;
    // The element's other attributes, in document order.
    std::vector<std::pair<std::string, std::string>> other_attributes;
};

// The TextPreference element's attributes over the defaults: switches are "true" or "false",
// numbers one finite number; any other value keeps its default.
[[nodiscard]] TextPreferences read_text_preference(DocModel& model);

}  // namespace idml
