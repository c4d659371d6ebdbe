#pragma once
// Locale-free number text for scene attributes: the shortest exact form written into edited
// attributes, the "%.6g" form of generated path text, and decimal reading of scanned numbers.

#include <cstddef>
#include <string>
#include <string_view>

#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

// Shortest decimal text that reads back as exactly x: fixed notation for 1e-6 <= |x| < 1e16,
// exponent notation otherwise. Zero of either sign, infinities and NaN give "0".
[[nodiscard]] std::string format_number(double x);

// "%.6g" in the C locale, with zero and negative zero written "0".
[[nodiscard]] std::string format_g6(double x);

// "matrix(a,b,c,d,e,f)" with every entry through format_number.
[[nodiscard]] std::string matrix_attr_text(const Mat3& m);

// Scans one decimal number (optional sign, digits with optional point, optional exponent with
// at least one digit) starting exactly at `pos`; no separators are skipped. Returns the number
// of bytes taken, 0 when there is no number. Values beyond the double range read as ±inf or ±0.
std::size_t scan_decimal(std::string_view text, std::size_t pos, double& out);

}  // namespace svgscene
