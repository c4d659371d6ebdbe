#include "foundation/number_conversion.h"

#include <cmath>
#include <limits>

namespace qv {

std::int64_t truncate_to_int64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::uint64_t truncate_to_uint64(double value) {
    if (std::isnan(value) || value <= 0.0) return 0;
    if (value >= 18446744073709551616.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

std::int32_t truncate_to_int32(double value, std::int32_t nan_value) {
    if (std::isnan(value)) return nan_value;
    if (value >= 2147483648.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483649.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

std::uint32_t truncate_to_uint32(double value, std::uint32_t nan_value) {
    if (std::isnan(value)) return nan_value;
    if (value <= 0.0) return 0;
    if (value >= 4294967296.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(value);
}

}  // namespace qv
