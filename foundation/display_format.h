#pragma once
// Small formatters for texts shown to the user: byte counts ("1.2 MB") and dates by a pattern
// (yyyy-MM-dd'T'HH:mm:ss), plus the shim's clock in seconds since 2001-01-01 00:00:00 UTC.

#include <cstdint>
#include <string>

namespace ns {

// Seconds between the Unix epoch and the shim's reference date 2001-01-01 00:00:00 UTC.
inline constexpr double kReferenceDateOffset = 978307200.0;

// "0 bytes", "1 byte", "999 bytes", "1 KB", "1.2 MB", ... with factors of 1000.
[[nodiscard]] std::string format_byte_count(std::int64_t bytes);
// The instant, in seconds since the reference date, by a pattern of y, M, d, H, m, s runs and
// 'quoted' text; UTC or the local time zone.
[[nodiscard]] std::string format_date(const double& seconds, const std::string& pattern, bool utc);
// Now, in seconds since the reference date.
[[nodiscard]] double date_now();

}  // namespace ns
