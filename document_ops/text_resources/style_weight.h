#pragma once
// The weight token of a font style name ("W3", "W6" in Japanese font styles): a "W" and one
// digit standing apart from letters and digits, and the numeric weight it names.

#include <cstdint>
#include <string>

namespace idml {

// The digit of the first weight token in the name, or -1 when there is none.
[[nodiscard]] std::int32_t style_weight_digit(const std::string& style_name);
// The weight of a token digit: -1 gives 0 (no weight), 0 to 7 give (d + 1) x 100, 8 and 9 give
// 900.
[[nodiscard]] std::int32_t style_numeric_weight(std::int32_t digit);

}  // namespace idml
