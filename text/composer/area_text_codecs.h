#pragma once
// The small codecs that the composer's attribute texts share: base64 around their JSON, the
// JSON string escape, and the compact "%.6f" number text of the paragraph overrides.

#include <string>

namespace svgscene {

// Standard base64 with "=" padding.
[[nodiscard]] std::string base64_encode(const std::string& bytes);
// "=" and space, TAB, CR and LF are skipped wherever they stand; any other character outside
// the alphabet gives false and an empty `out`. Bits left over at the end are dropped.
[[nodiscard]] bool base64_decode(const std::string& text, std::string& out);

// TAB, LF, CR, the double quote and the backslash escaped; every other byte (other control
// characters too) copied unchanged.
[[nodiscard]] std::string json_escape(const std::string& text);

// "%.6f" in the C locale with trailing zeros and then a bare trailing point removed; "0" for
// zero and for values that are not finite (an "inf" text would make the reader refuse the
// whole attribute). A tiny negative value keeps its sign: "-0".
[[nodiscard]] std::string format_area_number(double value);

}  // namespace svgscene
