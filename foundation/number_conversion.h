#pragma once
// Conversions from double to the integer types that stay defined for every input: truncation
// toward zero, saturating at the type's limits, NaN giving 0. Used wherever a stored or
// formatted double becomes an integer.

#include <cstdint>

namespace qv {

[[nodiscard]] std::int64_t truncate_to_int64(double value);
// Negative values and NaN give 0.
[[nodiscard]] std::uint64_t truncate_to_uint64(double value);
// The 32-bit forms, for readers whose records keep 32-bit integers. NaN gives `nan_value`
// (0 unless the reader names its own fallback); infinities saturate like any large value.
[[nodiscard]] std::int32_t truncate_to_int32(double value, std::int32_t nan_value = 0);
[[nodiscard]] std::uint32_t truncate_to_uint32(double value, std::uint32_t nan_value = 0);

}  // namespace qv
