#pragma once
// Conversions from double to the integer types that stay defined for every input: truncation
// toward zero, saturating at the type's limits, NaN giving 0. Used wherever a stored or
// formatted double becomes an integer.

#include <cstdint>

namespace qv {

[[nodiscard]] std::int64_t truncate_to_int64(double value);
// Negative values and NaN give 0.
[[nodiscard]] std::uint64_t truncate_to_uint64(double value);

}  // namespace qv
