#pragma once
// The resolved attributes of one run of story text and their defaults: every run starts from this
// record before document defaults, styles and local attributes apply. Also the process-wide
// switch of the per-story paragraph memo. Read by the story model, the layout and text writers.

#include <cstdint>
#include <string>
#include <vector>

namespace idml::proxy {

// An underline or strikethrough with its options. Offset and weight of -9999 mean "not set".
struct LineDecoration {
    bool on = false;
    std::string color = "Text Color";
    std::string css_color;  // empty: draw in the text's colour
    double tint = -1;
    std::string gap_color = "Swatch/None";
    std::string gap_css_color = "none";
    double gap_tint = -1;
    double offset = -9999;
    double weight = -9999;
    std::string stroke_type = "StrokeStyle/$ID/Solid";
    bool overprint = false;
    bool gap_overprint = false;
    std::int32_t pattern_kind = 0;  // 0 solid
    std::vector<double> pattern;

    LineDecoration() = default;
};

// The OpenType switches of a run (Ligatures, the OTF* attributes, PositionalForm).
struct OpenTypeSwitches {
    bool ligatures = true;
    bool discretionary_ligature = false;
    bool fraction = false;
    bool ordinal = false;
    bool slashed_zero = false;
    bool titling = false;
    bool swash = false;
    bool historical = false;
    bool contextual_alternate = true;
    bool stylistic_alternate = false;
    bool justification_alternate = false;
    bool mark = true;
    bool locale = true;
    bool proportional_metrics = false;
    bool roman_italics = false;
    bool hv_kana = false;
    std::string figure_style = "Default";
    std::int32_t stylistic_sets = 0;
    std::string positional_form = "None";
    std::string further_form = "None";
    double further_number_1 = 0;
    double further_number_2 = 0;
};

struct ResolvedTextAttrs {
    double point_size = 12;
    std::string font_family = "Minion Pro";
    std::string font_style = "Regular";
    std::string fill_color = "Color/Black";
    std::string fill_css = "#000000";
    double tracking = 0;
    bool kerning_on = true;
    std::string kerning_method = "$ID/Metrics";
    double kerning_value = 0;
    double horizontal_scale = 100;
    double baseline_shift = 0;
    std::string position = "Normal";
    std::string capitalization = "Normal";
    double vertical_scale = 100;
    double fill_tint = -1;
    std::string stroke_color = "Swatch/None";
    std::string stroke_css = "none";
    double stroke_tint = -1;
    double stroke_weight = 1;
    double skew = 0;
    bool char_flag_1 = true;
    bool char_flag_2 = false;
    LineDecoration underline;
    LineDecoration strikethrough;
    OpenTypeSwitches open_type;
    double composer_numbers[6] = {0, 0, 0, 0, 0, 0};
    std::string shared_ref_1;
    std::string shared_ref_2;
    std::string character_direction = "DefaultDirection";
    std::string keyboard_direction = "DefaultDirection";
    std::string digits_type = "DefaultDigits";
    std::string kashidas = "DefaultKashidas";
    std::string diacritic_position = "DefaultPosition";
    std::string composite_entry;
    std::string composite_second_name;
    double composite_relative_size = 100;
    double composite_baseline_offset = 0;
    double composite_horizontal_scale = 100;
    double composite_vertical_scale = 100;
    bool skip_substitution = false;
    std::string display_family;
    std::string display_style;
    bool font_substituted = false;
    bool font_missing = false;
    bool paragraph_override = false;
    bool character_override = false;
    std::int32_t paragraph_default_code = 7;
    std::string paragraph_default_name;
    double superscript_size = 58.3;
    double superscript_position = 33.3;
    double subscript_size = 58.3;
    double subscript_position = 33.3;
    double small_cap_size = 70;

    ResolvedTextAttrs() = default;
};

// Whether each story gets a memo of composed paragraphs: on unless OVRA_STORY_PARA_MEMO begins
// with "0". The variable is read once per process, on first use, from any thread.
[[nodiscard]] bool story_para_memo_enabled();
// The rule itself, for a value read from the environment (null when absent).
[[nodiscard]] bool para_memo_switch_from(const char* value);

}  // namespace idml::proxy
