#include "svgscene/geometry/geometry_numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace svgscene {

namespace {

bool is_digit(char ch) { return ch >= '0' && ch <= '9'; }

// Writes x with to_chars, which formats exactly as printf does in the C locale.
std::string chars(double x, std::chars_format fmt, int precision) {
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, x, fmt, precision);
    if (res.ec != std::errc()) return {};
    return std::string(buf, res.ptr);
}

bool reads_back(const std::string& text, double x) {
    double back = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), back);
    return res.ec == std::errc() && res.ptr == text.data() + text.size() && back == x;
}

}  // namespace

std::size_t scan_decimal(std::string_view text, std::size_t pos, double& out) {
    const std::size_t begin = pos;
    std::size_t i = pos;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissa_begin = i;
    std::size_t int_digits = 0, frac_digits = 0;
    while (i < n && is_digit(text[i])) ++i, ++int_digits;
    if (i < n && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < n && is_digit(text[j])) ++j, ++frac_digits;
        if (int_digits + frac_digits > 0) i = j;
    }
    if (int_digits + frac_digits == 0) return 0;
    const std::size_t mantissa_end = i;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < n && is_digit(text[j])) {
            while (j < n && is_digit(text[j])) ++j;
            i = j;
        }
    }
    double value = 0;
    auto res = std::from_chars(text.data() + mantissa_begin, text.data() + i, value);
    if (res.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone out of range; read it as strtod would: overflow
        // to infinity, underflow to zero. The decimal exponent of the leading digit decides.
        long lead = -1;  // position of the first non-zero digit relative to the point
        long pos10 = static_cast<long>(int_digits);
        for (std::size_t k = mantissa_begin; k < mantissa_end; ++k) {
            if (text[k] == '.') continue;
            --pos10;
            if (text[k] != '0') {
                lead = pos10;
                break;
            }
        }
        long exponent = 0;
        std::size_t k = mantissa_end + 1;
        bool exp_negative = false;
        if (k < i && (text[k] == '+' || text[k] == '-')) exp_negative = text[k++] == '-';
        for (; k < i; ++k) exponent = std::min(exponent * 10 + (text[k] - '0'), 100000L);
        if (exp_negative) exponent = -exponent;
        value = (lead + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (res.ec != std::errc()) {
        return 0;
    }
    out = negative ? -value : value;
    return i - begin;
}

std::string format_number(double x) {
    if (x == 0 || !std::isfinite(x)) return "0";
    const double ax = std::fabs(x);
    if (ax >= 1e-6 && ax < 1e16) {
        for (int p = 0; p <= 17; ++p) {
            std::string text = chars(x, std::chars_format::fixed, p);
            if (reads_back(text, x)) return text;
        }
    }
    for (int p = 1; p <= 17; ++p) {
        std::string text = chars(x, std::chars_format::general, p);
        if (reads_back(text, x)) return text;
    }
    return chars(x, std::chars_format::general, 17);
}

std::string format_g6(double x) {
    if (x == 0) return "0";
    return chars(x, std::chars_format::general, 6);
}

std::string matrix_attr_text(const Mat3& m) {
    return "matrix(" + format_number(m.a) + "," + format_number(m.b) + "," + format_number(m.c) +
           "," + format_number(m.d) + "," + format_number(m.e) + "," + format_number(m.f) + ")";
}

}  // namespace svgscene
