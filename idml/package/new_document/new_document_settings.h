#pragma once
// The record of settings from which a new document is made, its font entries and the checks
// applied before anything is written. Filled by the document model host and the INDD import;
// read by every writer of a new-document part.

#include <cstdint>
#include <string>

namespace idml {

// One chosen font face.
struct FontEntry {
    std::string family;
    std::string face;
    std::string postscript_name;
    std::string full_name;
    std::string font_type;
    std::string status = "Unknown";
    std::int32_t writing_script = -1;  // 0 Latin, 1 Japanese, -1 undetermined
};

// Family "Minion Pro", face "Regular", every other field at its default.
[[nodiscard]] FontEntry default_base_font_entry();
// Family "Kozuka Mincho Pr6N", face "R", every other field at its default.
[[nodiscard]] FontEntry default_cjk_font_entry();

// The parameters of one new document; lengths in points.
struct NewDocumentSettings {
    double page_w_pt = 595.275590551;
    double page_h_pt = 841.889763778;
    std::int32_t page_count = 1;
    bool facing = true;
    double margin_top = 36;
    double margin_bottom = 36;
    double margin_inside = 36;
    double margin_outside = 36;
    std::int32_t columns = 1;
    double gutter_pt = 12;
    double bleed_top = 0;
    double bleed_bottom = 0;
    double bleed_inside = 0;
    double bleed_outside = 0;
    bool web_intent = false;
    std::string name = "Untitled-1";
    double slug_top = 0;
    double slug_bottom = 0;
    double slug_inside = 0;
    double slug_outside = 0;
    std::int32_t start_page_number = 1;
    bool primary_text_frame = false;
    std::string page_binding = "LeftToRight";
    std::string column_direction = "Horizontal";
    std::string horizontal_units = "Millimeters";
    std::string vertical_units = "Millimeters";
    std::string doc_id_seed = "quorvel/new-document";
    FontEntry base_font = default_base_font_entry();
    FontEntry cjk_font = default_cjk_font_entry();
    bool keep_sample_styles = true;
};

// Empty when the settings are valid, else the first refusal (without a prefix).
[[nodiscard]] std::string validate_new_document_settings(const NewDocumentSettings& settings);

}  // namespace idml
