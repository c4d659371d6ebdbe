#include "text/story/story_numbers.h"

#include <cmath>

#include "foundation/c_locale_number.h"
#include "foundation/number_conversion.h"
#include "text/composer/area_text_codecs.h"

namespace idml::proxy {

namespace {
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

bool parse_finite_number(const std::string& text, double& out) {
    // strtod syntax (hexadecimal forms included) in the C locale, blanks allowed around it.
    const char* begin = text.c_str();
    while (is_blank(*begin)) ++begin;
    if (*begin == 0) return false;
    char* end = nullptr;
    const double v = qv::strtod_c(begin, &end);
    if (end == begin) return false;
    const char* rest = end;
    while (is_blank(*rest)) ++rest;
    if (rest != text.c_str() + text.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

double number_or(const std::string& text, double fallback) {
    double v = 0;
    return parse_finite_number(text, v) ? v : fallback;
}

std::int32_t int32_or(const std::string& text, std::int32_t fallback) {
    double v = 0;
    return parse_finite_number(text, v) ? qv::truncate_to_int32(v, fallback) : fallback;
}

std::int32_t leading_int32(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\r' || t[i] == '\n')) ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
    // Accumulated in 64 bits and clamped as it goes, so a long run of digits cannot wrap.
    std::int64_t v = 0;
    constexpr std::int64_t kCeiling = 2147483648LL;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
        v = v * 10 + (t[i] - '0');
        if (v > kCeiling) v = kCeiling;
    }
    if (negative) v = -v;
    return qv::truncate_to_int32(static_cast<double>(v));
}

}  // namespace idml::proxy

namespace svgscene {

std::string format_em_number(double value) {
    // The paragraph overrides' number text, except that a tiny negative value reads as "0".
    std::string s = format_area_number(value);
    if (s == "-0") s = "0";
    return s;
}

std::string compact_number_text(double value) {
    if (value == 0) return "0";
    return format_em_number(value);
}

}  // namespace svgscene
