// Area value checks and the inset-list reader (C locale numbers).
#include "text/composer/area_value_checks.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "foundation/c_locale_number.h"

namespace svgscene {
namespace {

// Scales a pair down together so that it adds up to `limit` when it exceeds it.
void fit_pair(double& a, double& b, double limit) {
    const double sum = a + b;
    if (!(sum > limit)) return;
    if (sum <= 0) {
        a = b = 0;
        return;
    }
    a = a * limit / sum;
    b = b * limit / sum;
}

}  // namespace

bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool same_font_changes(const AreaRunKey& a, const AreaRunKey& b) {
    if (a.valid != b.valid || a.fonts.size() != b.fonts.size()) return false;
    for (std::size_t i = 0; i < a.fonts.size(); ++i) {
        if (a.fonts[i].first != b.fonts[i].first || !(a.fonts[i].second == b.fonts[i].second))
            return false;
    }
    return true;
}

std::vector<std::int32_t> sorted_unique(std::vector<std::int32_t> values) {
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

bool grid_counts(const AreaLayoutGrid& grid) {
    return grid.on && grid.c > 0 && grid.l > 0 && grid.e > 0;
}

std::array<double, 4> parse_insets(const std::string& list, double width, double height) {
    std::vector<double> values;
    std::size_t from = 0;
    while (from <= list.size()) {
        std::size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        const std::string item = list.substr(from, comma - from);
        char* stop = nullptr;
        const double v = qv::strtod_c(item.c_str(), &stop);
        // Infinite insets would turn the scaling below into NaN.
        values.push_back(stop != item.c_str() && std::isfinite(v) && v > 0 ? v : 0);
        from = comma + 1;
    }
    std::array<double, 4> out{};
    if (values.size() >= 4) {
        std::copy_n(values.begin(), 4, out.begin());
    } else {
        out.fill(values.front());
    }
    fit_pair(out[1], out[3], std::max(width - 1, 0.0));
    fit_pair(out[0], out[2], std::max(height - 1, 0.0));
    return out;
}

}  // namespace svgscene
