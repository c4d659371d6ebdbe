#include "svgscene/core/number_text.h"

#include "svgscene/core/ascii_class.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace svgscene {

namespace {

// from_chars reports overflow and underflow alike; tell them apart by the exponent's sign.
double out_of_range_value(std::string_view number) {
    bool negative = !number.empty() && number[0] == '-';
    bool tiny = false;
    for (std::size_t i = 0; i + 1 < number.size(); ++i) {
        if ((number[i] == 'e' || number[i] == 'E') && number[i + 1] == '-') tiny = true;
    }
    double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    return negative ? -magnitude : magnitude;
}

}  // namespace

std::size_t read_leading_number(std::string_view text, double& out) {
    std::size_t i = 0;
    while (i < text.size() && is_c_space(text[i])) ++i;
    std::size_t start = i;
    // from_chars takes no leading plus; the C conversion does.
    if (i < text.size() && text[i] == '+') {
        if (i + 1 < text.size() && text[i + 1] == '-') return 0;
        ++i;
    }
    double value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ptr == text.data() + i) return 0;
    if (ec == std::errc::result_out_of_range) {
        value = out_of_range_value(std::string_view(text.data() + start, ptr - (text.data() + start)));
    }
    out = value;
    return static_cast<std::size_t>(ptr - text.data());
}

bool read_whole_number(std::string_view text, double& out) {
    double value = 0;
    std::size_t used = read_leading_number(text, value);
    if (used == 0) return false;
    while (used < text.size() && is_c_space(text[used])) ++used;
    if (used != text.size()) return false;
    out = value;
    return true;
}

std::string format_number_2dp(double x) {
    double rounded = std::round(x * 100.0) / 100.0;  // std::round takes halves away from zero
    if (rounded == 0) rounded = 0;                    // no negative zero in the text
    char buf[400];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 2);
    if (ec != std::errc()) return "0";
    std::string text(buf, ptr);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

}  // namespace svgscene
