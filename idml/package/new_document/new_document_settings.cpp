#include "idml/package/new_document/new_document_settings.h"

#include <array>
#include <cmath>

#include "idml/package/new_document/new_document_services.h"

namespace idml {

FontEntry default_base_font_entry() {
    FontEntry entry;
    entry.family = "Minion Pro";
    entry.face = "Regular";
    return entry;
}

FontEntry default_cjk_font_entry() {
    FontEntry entry;
    entry.family = "Kozuka Mincho Pr6N";
    entry.face = "R";
    return entry;
}

namespace {

constexpr double kMaxPageSide = 1000000;
constexpr double kMaxBleedOrSlug = 432;

constexpr std::array<const char*, 16> kUnitNames = {
    "Points", "Picas",  "Inches", "InchesDecimal", "Millimeters", "Centimeters", "Ciceros",
    "Agates", "Pixels", "Custom", "Bai",           "Mils",        "U",           "American",
    "Q",      "Ha"};

bool is_unit_name(const std::string& text) {
    for (const char* unit : kUnitNames) {
        if (text == unit) return true;
    }
    return false;
}

bool any_not_finite(const std::array<double, 4>& values) {
    for (double v : values) {
        if (!std::isfinite(v)) return true;
    }
    return false;
}

bool any_negative(const std::array<double, 4>& values) {
    for (double v : values) {
        if (v < 0) return true;
    }
    return false;
}

bool any_above(const std::array<double, 4>& values, double limit) {
    for (double v : values) {
        if (v > limit) return true;
    }
    return false;
}

// True when the text is UTF-8 made only of characters an XML 1.0 document may hold.
bool is_xml_text(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        char32_t cp = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            cp = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            cp = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            cp = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            cp = lead & 0x07;
            length = 4;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        const bool shortest =
            (length == 3 && cp >= 0x800) || (length == 4 && cp >= 0x10000) || length < 3;
        const bool allowed = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                             (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
        if (!shortest || !allowed) return false;
        i += length;
    }
    return true;
}

bool is_xml_font(const FontEntry& font) {
    for (const std::string* text : {&font.family, &font.face, &font.postscript_name,
                                    &font.full_name, &font.font_type, &font.status}) {
        if (!is_xml_text(*text)) return false;
    }
    return true;
}

}  // namespace

std::string validate_new_document_settings(const NewDocumentSettings& s) {
    const double w = s.page_w_pt;
    const double h = s.page_h_pt;
    if (!std::isfinite(w) || !std::isfinite(h)) return "the page size is not a finite number";
    if (w <= 0 || h <= 0) {
        return "the page size must be positive (got " + format_number_g(w) + " x " +
               format_number_g(h) + " pt)";
    }
    if (w > kMaxPageSide || h > kMaxPageSide) {
        return "the page size is beyond anything InDesign can open";
    }
    if (s.page_count < 1) return "a document needs at least one page";
    if (s.page_count > 9999) return "a document cannot have more than 9999 pages";
    if (s.columns < 1) return "a page needs at least one column";
    if (s.columns > 216) return "a page cannot have more than 216 columns";
    if (!std::isfinite(s.gutter_pt) || s.gutter_pt < 0) {
        return "the column gutter cannot be negative";
    }
    const std::array<double, 4> margins = {s.margin_top, s.margin_bottom, s.margin_inside,
                                           s.margin_outside};
    if (any_not_finite(margins)) return "a margin is not a finite number";
    if (any_negative(margins)) return "a margin cannot be negative";
    if (s.margin_inside + s.margin_outside >= w) {
        return "the inside and outside margins leave no room on a " + format_number_g(w) +
               " pt wide page";
    }
    if (s.margin_top + s.margin_bottom >= h) {
        return "the top and bottom margins leave no room on a " + format_number_g(h) +
               " pt tall page";
    }
    const double text_width = w - s.margin_inside - s.margin_outside;
    const double text_height = h - s.margin_top - s.margin_bottom;
    if ((s.columns - 1) * s.gutter_pt >= text_width) {
        return "the gutters alone are wider than the text area";
    }
    const std::array<double, 4> bleeds = {s.bleed_top, s.bleed_bottom, s.bleed_inside,
                                          s.bleed_outside};
    const std::array<double, 4> slugs = {s.slug_top, s.slug_bottom, s.slug_inside, s.slug_outside};
    if (any_not_finite(bleeds) || any_negative(bleeds)) return "a bleed cannot be negative";
    if (any_not_finite(slugs) || any_negative(slugs)) return "a slug cannot be negative";
    if (any_above(bleeds, kMaxBleedOrSlug)) {
        return "a bleed cannot be more than 432 points (6 inches)";
    }
    if (any_above(slugs, kMaxBleedOrSlug)) {
        return "a slug cannot be more than 432 points (6 inches)";
    }
    if (s.start_page_number < 1 || s.start_page_number > 999999) {
        return "the start page number must be between 1 and 999999, not " +
               std::to_string(s.start_page_number);
    }
    if (s.page_binding != "Default" && s.page_binding != "RightToLeft" &&
        s.page_binding != "LeftToRight") {
        return "\"" + s.page_binding + "\" is not one of IDML's page bindings";
    }
    if (s.column_direction != "Horizontal" && s.column_direction != "Vertical") {
        return "\"" + s.column_direction + "\" is not a column direction";
    }
    if (!is_unit_name(s.horizontal_units)) {
        return "\"" + s.horizontal_units + "\" is not an InDesign measurement unit";
    }
    if (!is_unit_name(s.vertical_units)) {
        return "\"" + s.vertical_units + "\" is not an InDesign measurement unit";
    }
    if (s.primary_text_frame && (text_width <= 0 || text_height <= 0)) {
        return "a primary text frame needs margins that leave room on the page";
    }
    if (s.base_font.family.empty() || s.base_font.face.empty()) {
        return "the base font needs a family and a face";
    }
    if (s.cjk_font.family.empty() || s.cjk_font.face.empty()) {
        return "the CJK base font needs a family and a face";
    }
    // These texts are written into the parts as they stand; a byte XML cannot carry would make
    // a package that neither this program's reader nor InDesign accepts.
    if (!is_xml_text(s.name)) {
        return "the document name holds a character that an IDML file cannot carry";
    }
    if (!is_xml_font(s.base_font)) {
        return "the base font name holds a character that an IDML file cannot carry";
    }
    if (!is_xml_font(s.cjk_font)) {
        return "the CJK base font name holds a character that an IDML file cannot carry";
    }
    return {};
}

}  // namespace idml
