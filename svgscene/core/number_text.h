#pragma once
// Locale-free reading and writing of the numbers kept in attribute text. Used by the attribute
// lookups of the tree and by the frame checks run at commit.

#include <cstddef>
#include <string>
#include <string_view>

namespace svgscene {

// Reads the longest number at the start of `text` after leading white space, the way the C
// library's decimal conversion does (sign, digits, fraction, exponent, inf, nan) but never
// under the process locale. Answers the number of bytes consumed, 0 when no number was read.
std::size_t read_leading_number(std::string_view text, double& out);

// True when the whole text is one such number with only white space around it; `out` is
// written only then.
bool read_whole_number(std::string_view text, double& out);

// The value rounded to two decimals (halves away from zero) with trailing zeros and a bare
// trailing full stop removed: 12.5, 3, 0 (never "-0").
std::string format_number_2dp(double x);

}  // namespace svgscene
