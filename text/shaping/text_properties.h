#pragma once
// Readers of font property texts (font-feature-settings, font-variation-settings,
// font-stretch), the font request of an area-text run, the width of an area-text string with
// its case transform and small caps, character-reference decoding of text content and the
// trimmed lower-case form of option values. Malformed entries are dropped, never reported.

#include <cstdint>
#include <string>
#include <vector>

#include "svgscene/geometry/viewport_geometry.h"  // trim_lower, the scene geometry's
#include "text/shaping/area_font.h"
#include "text/shaping/text_font.h"

namespace svgscene {

class TextEngine;

struct FeatureSetting {
    std::uint32_t tag = 0;  // four characters, first in the high byte
    std::int32_t value = 0;
};

struct VariationSetting {
    std::uint32_t tag = 0;
    float value = 0;
};

// In order of first appearance; a repeated tag updates its entry. The CSS-wide keywords give
// an empty list.
[[nodiscard]] std::vector<FeatureSetting> parse_font_feature_settings(const std::string& text);
[[nodiscard]] std::vector<VariationSetting> parse_font_variation_settings(const std::string& text);
// A keyword or a positive percentage; the outputs are written only on true.
bool parse_font_stretch(const std::string& text, int& width_class, double& percent);

[[nodiscard]] TextFont text_font_from_area(const AreaFont& font);
// The width in user units (0 without a usable engine or for empty text).
[[nodiscard]] double area_measure_text(const TextEngine* engine, const std::string& text,
                                       const AreaFont& font);
// The case transform applied byte by byte to ASCII letters (1 upper, 2 lower).
void apply_case_transform(std::string& text, int transform);
// Small-caps pieces: maximal stretches of 'a'..'z' (upper-cased, flagged small) and of other
// bytes, in order.
struct SmallCapsPiece {
    std::string text;
    bool small = false;
};
[[nodiscard]] std::vector<SmallCapsPiece> small_caps_pieces(const std::string& text);
// The size factor of small capitals from a percent scale (not positive: 0.7).
[[nodiscard]] double small_caps_factor(double scale_percent);

// Named and character references decoded; anything malformed, zero, a surrogate or past
// U+10FFFF stays as written.
[[nodiscard]] std::string decode_xml_entities(const std::string& text);

}  // namespace svgscene
