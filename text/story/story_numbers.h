#pragma once
// The number readers and writers of story attributes: one whole finite number per text, C
// locale always, and the compact decimal texts written into scene attributes.

#include <cstdint>
#include <string>

namespace idml::proxy {

// True when the whole text (blanks around it allowed) is one finite number; "nan", "inf" and an
// overflowing "1e999" are not numbers here, so they can never reach a size, a sort or a cast.
[[nodiscard]] bool parse_finite_number(const std::string& text, double& out);
// The number the text holds, else the fallback.
[[nodiscard]] double number_or(const std::string& text, double fallback);
// The number truncated toward zero and saturated into 32 bits; the fallback when the text is
// not a finite number.
[[nodiscard]] std::int32_t int32_or(const std::string& text, std::int32_t fallback);
// The leading decimal digits (an optional sign first) read as a saturated 32-bit integer;
// 0 when there are none.
[[nodiscard]] std::int32_t leading_int32(const std::string& text);

}  // namespace idml::proxy

namespace svgscene {

// "%.6f" with trailing zeros and then a bare trailing point removed; "0" for zero.
[[nodiscard]] std::string format_em_number(double value);
[[nodiscard]] std::string compact_number_text(double value);

}  // namespace svgscene
