#pragma once
// Small checks and readers over area values that several composer roads and the area-text
// writer share: bit-exact doubles, equal font changes, an active frame grid, sorted code point
// lists, trimmed texts and the area's inset list.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// The two doubles are equal bit for bit (so 0 and -0 differ, and a NaN equals itself).
[[nodiscard]] bool same_bits(double a, double b);

// Both keys have the same flag and the same font changes: equal offsets and equal fonts.
[[nodiscard]] bool same_font_changes(const AreaRunKey& a, const AreaRunKey& b);

// The values ascending, each once.
[[nodiscard]] std::vector<std::int32_t> sorted_unique(std::vector<std::int32_t> values);

// The frame grid is on and its character pitch, line pitch and character size are positive.
[[nodiscard]] bool grid_counts(const AreaLayoutGrid& grid);

// The four insets of a ","-separated list (top, right, bottom, left): four or more values take
// the first four, one to three values give the first to all four. An item that is no number,
// or not a positive finite one, reads 0. Left and right are scaled down together to fit
// max(width - 1, 0), top and bottom to fit max(height - 1, 0).
[[nodiscard]] std::array<double, 4> parse_insets(const std::string& list, double width,
                                                 double height);

}  // namespace svgscene
