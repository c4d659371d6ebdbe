#pragma once
// The resolved character attributes of one run of story text, with IDML's defaults: every run
// starts from this record before document defaults, styles and local attributes apply. Also the
// values derived from them for the composer and the projection (the composer font, the kerning
// code, the feature text, the baseline offset, the justification code and native digits) and
// the process-wide switch of the per-story paragraph memo.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "text/composer/area_types.h"

namespace idml {
struct CompositeFontPlan;
}

namespace idml::proxy {

struct AnnotAttrs;

struct TextRuleAttrs {
    bool on = false;
    std::string color = "Text Color";
    std::string paint;
    double tint = -1;
    std::string gap_color = "Swatch/None";
    std::string gap_paint = "none";
    double gap_tint = -1;
    double offset = -9999;
    double weight = -9999;
    std::string type = "StrokeStyle/$ID/Solid";
    bool overprint = false;
    bool gap_overprint = false;
    std::int32_t stroke_kind = 0;
    std::vector<double> dash;

    friend bool operator==(const TextRuleAttrs&, const TextRuleAttrs&) = default;
};

struct OpenTypeAttrs {
    bool otf_ligatures = true;
    bool otf_discretionary_ligature = false;
    bool otf_fraction = false;
    bool otf_ordinal = false;
    bool otf_slashed_zero = false;
    bool otf_titling = false;
    bool otf_swash = false;
    bool otf_historical = false;
    bool otf_contextual_alternate = true;
    bool otf_stylistic_alternate = false;
    bool otf_justification_alternate = false;
    bool otf_mark = true;
    bool otf_locale = true;
    bool otf_proportional_metrics = false;
    bool otf_roman_italics = false;
    bool otf_hv_kana = false;
    bool otf_overlap_swash = false;
    bool otf_stretched_alternate = false;
    std::string otf_figure_style = "Default";
    std::int32_t otf_stylistic_sets = 0;
    std::string positional_form = "None";
    std::vector<std::string> open_type_features;
    std::string glyph_form = "None";

    friend bool operator==(const OpenTypeAttrs&, const OpenTypeAttrs&) = default;
};

struct ResolvedTextAttrs {
    double point_size = 12;
    std::string font_family = "Minion Pro";
    std::string font_style = "Regular";
    std::string fill_color = "Color/Black";
    std::string fill_paint = "#000000";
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
    std::string stroke_paint = "none";
    double stroke_tint = -1;
    double stroke_weight = 1;
    double skew = 0;
    bool ligatures = true;
    bool no_break = false;
    TextRuleAttrs underline;
    TextRuleAttrs strike_through;
    OpenTypeAttrs open_type;
    bool rotate_single_byte_characters = false;
    double character_rotation = 0;
    bool tatechuyoko = false;
    double tatechuyoko_x_offset = 0;
    double tatechuyoko_y_offset = 0;
    std::int32_t jidori = 0;
    std::shared_ptr<svgscene::AreaAnnot> annotation;
    std::shared_ptr<AnnotAttrs> annotation_attrs;
    std::uint32_t auto_tcy = 0;
    bool auto_tcy_include_roman = false;
    bool vertical_glyphs = false;
    std::string character_direction = "DefaultDirection";
    std::string keyboard_direction = "DefaultDirection";
    std::string digits_type = "DefaultDigits";
    std::string kashidas = "DefaultKashidas";
    std::string diacritic_position = "DefaultPosition";
    double x_offset_diacritic = 0;
    double y_offset_diacritic = 0;
    std::string composite_font_name;
    std::string composite_component_font;
    double composite_relative_size = 100;
    double composite_baseline_shift = 0;
    double composite_horizontal_scale = 100;
    double composite_vertical_scale = 100;
    bool composite_flag = false;
    std::shared_ptr<const CompositeFontPlan> composite_font_plan;
    std::string substitute_family;
    std::string substitute_style;
    bool font_substituted = false;
    bool font_missing = false;
    // The run carries paragraph (character) attributes set locally rather than by its style.
    bool paragraph_override = false;
    bool character_override = false;
    std::int32_t point_size_source = 7;
    std::string point_size_source_name;
    double superscript_size = 58.3;
    double superscript_position = 33.3;
    double subscript_size = 58.3;
    double subscript_position = 33.3;
    double small_cap_size = 70;

    [[nodiscard]] svgscene::AreaFont area_font() const;
    // "off", "optical", "manual" or "auto".
    [[nodiscard]] std::string kerning_mode() const;
    [[nodiscard]] std::string feature_settings() const;
    // Points, positive upwards.
    [[nodiscard]] double baseline_offset() const;
    [[nodiscard]] double effective_size() const;
    [[nodiscard]] bool is_raised() const;
    [[nodiscard]] bool is_lowered() const;
    [[nodiscard]] bool is_small_caps() const;
    // Whether two runs may be composed as one: every member that changes how the text is
    // shaped or drawn is equal (numbers with ==, so two NaNs differ).
    [[nodiscard]] bool same_run_attrs(const ResolvedTextAttrs& other) const;
    // Whether two runs draw alike in the projected text: the same run attributes, the same
    // display names and the same override flags. A run that draws like its text's base needs
    // no span of its own.
    [[nodiscard]] bool same_appearance(const ResolvedTextAttrs& other) const;
};

// The composer's alignment code of a Justification value ("l" for anything unknown).
[[nodiscard]] std::string justification_code(const std::string& justification);

// CSS weight and style texts of a font style name; both emptied first.
void weight_and_style(const std::string& style_name, std::string& weight, std::string& style);

// Whether each story gets a memo of composed paragraphs: on unless OVRA_STORY_PARA_MEMO begins
// with "0". The variable is read once per process, on first use, from any thread.
[[nodiscard]] bool story_para_memo_enabled();
// The rule itself, for a value read from the environment (null when absent).
[[nodiscard]] bool para_memo_switch_from(const char* value);

// The zero digit of a DigitsType, or 0 for none.
[[nodiscard]] std::uint32_t digit_zero(const std::string& digits_type);
[[nodiscard]] std::string substitute_digits(const std::string& text,
                                            const std::string& digits_type);

}  // namespace idml::proxy
