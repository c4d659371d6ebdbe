#pragma once
// The value syntaxes the renderer reads from attribute and style texts: colours (with the CSS
// keyword table), numbers with an optional percent sign, opacities, lengths with CSS units and
// the declarations of a `style` attribute. Pure functions; none fails, each falls back.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene {

using Argb = std::uint32_t;  // unpremultiplied, alpha in the top byte
using StyleDeclarations = std::unordered_map<std::string, std::string>;

// True and `out` set when `text` is a colour; false with `out` untouched otherwise.
bool parse_color(const std::string& text, Argb& out);
// The 147 CSS colour keywords (lower case) to 24-bit RGB; built once.
[[nodiscard]] const std::unordered_map<std::string, std::uint32_t>& named_color_table();
// One channel byte of an rgb() list: percent pieces scale to 255, then clamp and round.
[[nodiscard]] int rgb_channel_byte(const std::vector<double>& values,
                                   const std::vector<bool>& percent_flags, std::size_t index);
[[nodiscard]] int hex_digit_value(char ch);

// The leading number of the text (locale-free), else the default; trailing text is ignored.
[[nodiscard]] double parse_number_or(const std::string& text, double fallback);
// A number, divided by 100 when the text ends in '%'.
[[nodiscard]] double parse_number_or_percent(const std::string& text, double fallback);
// A number or percentage clamped to 0..1 (NaN gives 1).
[[nodiscard]] double parse_opacity(const std::string& text, double fallback);
[[nodiscard]] StyleDeclarations parse_style_declarations(const std::string& style_text);
// A length in user units (96 to the inch); percentages give the fallback.
[[nodiscard]] double parse_length(const std::string& text, double em_size, double fallback);
// The `lighting-color` of an element; white unless a colour is named.
[[nodiscard]] Argb read_lighting_color(const Node& node);

// White space at both ends removed (C `isspace`).
[[nodiscard]] std::string trim_space(const std::string& text);
// Byte-wise lower case of A-Z.
[[nodiscard]] std::string lower_ascii(std::string text);
// trim_space then lower_ascii: how keyword values are compared.
[[nodiscard]] std::string keyword(const std::string& text);
// Leading number read the C library's way from the start of `text`; false when none.
bool leading_number(const std::string& text, double& out);

}  // namespace svgscene
