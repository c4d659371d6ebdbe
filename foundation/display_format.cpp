#include "foundation/display_format.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "foundation/string_format.h"

namespace ns {

std::string format_byte_count(std::int64_t bytes) {
    static const char* const units[] = {"bytes", "KB", "MB", "GB", "TB"};
    double x = static_cast<double>(bytes);
    int divisions = 0;
    while (x >= 1000.0 && divisions < 4) {
        x /= 1000.0;
        ++divisions;
    }
    if (divisions == 0)
        return stringWithFormat("%lld %s", static_cast<long long>(bytes), bytes == 1 ? "byte" : "bytes");
    return stringWithFormat(divisions == 1 ? "%.0f %s" : "%.1f %s", x, units[divisions]);
}

std::string format_date(const double& seconds, const std::string& pattern, bool utc) {
    // An instant that time_t cannot hold (or NaN) is shown as the reference date itself.
    double unix_seconds = std::trunc(seconds) + kReferenceDateOffset;
    if (!(std::fabs(unix_seconds) < 1e15)) unix_seconds = kReferenceDateOffset;
    std::time_t instant = static_cast<std::time_t>(unix_seconds);
    std::tm fields{};
    if (utc)
        ::gmtime_r(&instant, &fields);
    else
        ::localtime_r(&instant, &fields);

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\'') {
            std::size_t close = pattern.find('\'', i + 1);
            if (close == std::string::npos) close = pattern.size();
            out.append(pattern, i + 1, close - i - 1);
            i = close + 1;
            continue;
        }
        std::size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) ++n;
        int value = 0;
        switch (c) {
            case 'y':
                out += n == 2 ? stringWithFormat("%02d", (fields.tm_year + 1900) % 100)
                              : stringWithFormat("%04d", fields.tm_year + 1900);
                i += n;
                continue;
            case 'M': value = fields.tm_mon + 1; break;
            case 'd': value = fields.tm_mday; break;
            case 'H': value = fields.tm_hour; break;
            case 'm': value = fields.tm_min; break;
            case 's': value = fields.tm_sec; break;
            default:
                out.append(pattern, i, n);
                i += n;
                continue;
        }
        out += stringWithFormat(n == 1 ? "%d" : "%02d", value);
        i += n;
    }
    return out;
}

double date_now() {
    using namespace std::chrono;
    auto since_epoch = duration_cast<duration<double>>(system_clock::now().time_since_epoch());
    return since_epoch.count() - kReferenceDateOffset;
}

}  // namespace ns
