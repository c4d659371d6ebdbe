// Double-to-integer conversions stay defined for every input: truncation toward zero,
// saturation at the limits, NaN giving the caller's fallback.
#include "foundation/number_conversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

TEST(NumberConversion, Int32SaturatesAndTruncates) {
    struct Case {
        double in;
        std::int32_t out;
    };
    const Case cases[] = {{0.0, 0},
                          {2.9, 2},
                          {-2.9, -2},
                          {2147483647.0, kMax32},
                          {2147483647.9, kMax32},
                          {2147483648.0, kMax32},
                          {1e20, kMax32},
                          {kInf, kMax32},
                          {-2147483648.0, kMin32},
                          {-2147483648.9, kMin32},
                          {-1e20, kMin32},
                          {-kInf, kMin32}};
    for (const Case& c : cases) EXPECT_EQ(qv::truncate_to_int32(c.in), c.out) << c.in;
    EXPECT_EQ(qv::truncate_to_int32(kNan), 0);
    EXPECT_EQ(qv::truncate_to_int32(kNan, 7), 7);
}

TEST(NumberConversion, Uint32SaturatesAndTruncates) {
    EXPECT_EQ(qv::truncate_to_uint32(-5.0), 0u);
    EXPECT_EQ(qv::truncate_to_uint32(4294967295.5), 4294967295u);
    EXPECT_EQ(qv::truncate_to_uint32(1e300), 4294967295u);
    EXPECT_EQ(qv::truncate_to_uint32(kInf), 4294967295u);
    EXPECT_EQ(qv::truncate_to_uint32(kNan, 2u), 2u);
    EXPECT_EQ(qv::truncate_to_uint32(12.99), 12u);
    EXPECT_EQ(qv::truncate_to_int64(kNan), 0);
}

}  // namespace
