#include "foundation/string_format.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "foundation/c_locale_number.h"
#include "foundation/json_value.h"
#include "foundation/number_conversion.h"

namespace ns {
namespace {

// One directive's output is cut here (a 512-byte buffer with its terminating zero).
constexpr std::size_t kDirectiveCap = 511;
// Precision beyond this changes no digit a double can show (its exact decimal expansion ends
// sooner) and no byte of the first 511 of an integer, so it is clamped before printf sees it.
constexpr int kMaxPrecision = 1100;
constexpr int kMaxWrittenNumber = INT_MAX / 2;

struct Directive {
    std::string flags;   // each of "-+ #0'" at most once, in order of first appearance
    bool width_marked = false;
    bool width_given = false;
    int width = 0;       // after reading: >= 0, a negative star width has become the '-' flag
    bool precision_given = false;
    int precision = -1;  // negative: none
    char conversion = 0;
    std::string spec;    // the directive as written, without length modifiers
};

bool has_flag(const Directive& d, char f) { return d.flags.find(f) != std::string::npos; }

int star_value(const std::vector<FormatArg>& args, std::size_t& next) {
    if (next >= args.size()) return 0;
    // Only the low 32 bits of the integer field carry a width or precision.
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(args[next++].int_value)));
}

int read_written_number(const char*& p, std::string& spec) {
    long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        if (value > kMaxWrittenNumber) value = kMaxWrittenNumber;
        spec += *p++;
    }
    return static_cast<int>(value);
}

// %u of a negative double wraps like a negative integer would.
std::uint64_t double_to_uint64(double x) {
    if (x < 0) return static_cast<std::uint64_t>(qv::truncate_to_int64(x));
    return qv::truncate_to_uint64(x);
}

// Flags C defines for each conversion; others are dropped rather than handed to printf, where
// they would be undefined.
const char* allowed_flags(char conversion) {
    switch (conversion) {
        case 'd': case 'i': return "-+ 0'";
        case 'u': return "-0'";
        case 'x': case 'X': case 'o': return "-#0";
        case 'f': case 'F': case 'g': case 'G': return "-+ #0'";
        case 'e': case 'E': case 'a': case 'A': return "-+ #0";
        default: return "-";  // c, p
    }
}

// Builds the printf text from parsed pieces only: the caller's format never reaches printf.
std::string printf_spec(const Directive& d, const char* length, bool with_width) {
    std::string spec = "%";
    for (char f : d.flags)
        if (std::strchr(allowed_flags(d.conversion), f)) spec += f;
    if (with_width) spec += '*';
    if (d.precision_given) spec += ".*";
    spec += length;
    spec += d.conversion;
    return spec;
}

template <class T>
int print(char* buffer, std::size_t size, const std::string& spec, const Directive& d, bool with_width,
          int width, T value) {
    int precision = d.precision > kMaxPrecision ? kMaxPrecision : d.precision;
    if (with_width && d.precision_given) return std::snprintf(buffer, size, spec.c_str(), width, precision, value);
    if (with_width) return std::snprintf(buffer, size, spec.c_str(), width, value);
    if (d.precision_given) return std::snprintf(buffer, size, spec.c_str(), precision, value);
    return std::snprintf(buffer, size, spec.c_str(), value);
}

// Renders one numeric, character or pointer value through printf in the C locale.
template <class T>
void render_printf(const Directive& d, const char* length, T value, std::string& out) {
    qv::CLocaleScope c_locale;
    int width = d.width_given ? d.width : 0;
    if (width > static_cast<int>(kDirectiveCap)) {
        // Padding beyond 511 bytes past the value's own length cannot show in the kept part,
        // so a huge width is cut to that before printf works through it.
        int natural = print<T>(nullptr, 0, printf_spec(d, length, false), d, false, 0, value);
        if (natural < 0) natural = 0;
        long long limit = static_cast<long long>(natural) + static_cast<long long>(kDirectiveCap);
        if (width > limit) width = static_cast<int>(limit);
    }
    char buffer[kDirectiveCap + 1];
    buffer[0] = '\0';
    int n = print<T>(buffer, sizeof buffer, printf_spec(d, length, d.width_given), d, d.width_given, width, value);
    if (n < 0) return;
    out.append(buffer, ::strnlen(buffer, kDirectiveCap));
}

// %s and %@ are padded here: C leaves most flags undefined for text.
void render_text(const Directive& d, std::string_view text, std::string& out) {
    text = text.substr(0, text.find('\0'));  // what a C string would show
    if (d.precision >= 0 && static_cast<std::size_t>(d.precision) < text.size())
        text = text.substr(0, static_cast<std::size_t>(d.precision));
    std::size_t width = d.width_given ? static_cast<std::size_t>(d.width) : 0;
    std::size_t pad = width > text.size() ? width - text.size() : 0;
    std::string field;
    if (has_flag(d, '-')) {
        field.append(text.substr(0, kDirectiveCap));
        if (field.size() < kDirectiveCap) field.append(std::min(pad, kDirectiveCap - field.size()), ' ');
    } else {
        field.append(std::min(pad, kDirectiveCap), ' ');
        if (field.size() < kDirectiveCap) field.append(text.substr(0, kDirectiveCap - field.size()));
    }
    out += field;
}

std::string text_of_any_kind(const FormatArg& a) {
    switch (a.kind) {
        case FormatArg::Text: return a.string_value;
        case FormatArg::Double: return qvwin::format_json_number(a.double_value);
        case FormatArg::UInt: return std::to_string(a.uint_value);
        case FormatArg::Pointer: return "<ptr>";
        default: return std::to_string(a.int_value);
    }
}

void render(const Directive& d, const FormatArg& a, std::string& out) {
    switch (d.conversion) {
        case '@': render_text(d, text_of_any_kind(a), out); return;
        case 's': case 'S':
            render_text(d, a.kind == FormatArg::Text ? std::string_view(a.string_value) : "(?)", out);
            return;
        case 'd': case 'i': {
            long long v = a.kind == FormatArg::UInt     ? static_cast<long long>(a.uint_value)
                          : a.kind == FormatArg::Double ? qv::truncate_to_int64(a.double_value)
                                                        : a.int_value;
            render_printf(d, "ll", v, out);
            return;
        }
        case 'u': case 'x': case 'X': case 'o': {
            unsigned long long v = a.kind == FormatArg::Int      ? static_cast<unsigned long long>(a.int_value)
                                   : a.kind == FormatArg::Double ? double_to_uint64(a.double_value)
                                                                 : a.uint_value;
            render_printf(d, "ll", v, out);
            return;
        }
        case 'f': case 'F': case 'e': case 'E': case 'g': case 'G': case 'a': case 'A': {
            double v = a.kind == FormatArg::Double ? a.double_value
                       : a.kind == FormatArg::UInt ? static_cast<double>(a.uint_value)
                                                   : static_cast<double>(a.int_value);
            render_printf(d, "", v, out);
            return;
        }
        case 'c': {
            int v = a.kind == FormatArg::UInt ? static_cast<int>(static_cast<std::uint32_t>(a.uint_value))
                                              : static_cast<int>(static_cast<std::uint32_t>(a.int_value));
            render_printf(d, "", v, out);
            return;
        }
        case 'p': render_printf(d, "", reinterpret_cast<void*>(a.pointer_value), out); return;
        default:
            out += d.spec;
            out += d.conversion;
            return;
    }
}

}  // namespace

std::string stringWithFormat(const char* format, const std::vector<FormatArg>& args) {
    std::string out;
    if (!format) return out;
    std::size_t next = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            const char* run = p;
            while (*p && *p != '%') ++p;
            out.append(run, p);
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        ++p;
        Directive d;
        d.spec = "%";
        while (*p && std::strchr("-+ #0'", *p)) {
            if (!has_flag(d, *p)) d.flags += *p;
            d.spec += *p++;
        }
        if (*p == '*') {
            d.width_marked = true;
            d.spec += *p++;
        }
        std::size_t before_width = d.spec.size();
        int written_width = read_written_number(p, d.spec);
        bool width_digits = d.spec.size() > before_width;
        bool precision_marked = false;
        int written_precision = 0;
        if (*p == '.') {
            d.precision_given = true;
            d.spec += *p++;
            if (*p == '*') {
                precision_marked = true;
                d.spec += *p++;
            }
            written_precision = read_written_number(p, d.spec);
        }
        while (*p && std::strchr("hlLqjzt", *p)) ++p;
        if (!*p) break;  // an incomplete directive at the end is dropped
        d.conversion = *p++;

        // Arguments in order: width, precision, value.
        if (d.width_marked) {
            int w = star_value(args, next);
            if (w < 0) {
                if (!has_flag(d, '-')) d.flags += '-';
                w = w == INT_MIN ? INT_MAX : -w;
            }
            d.width = w > kMaxWrittenNumber ? kMaxWrittenNumber : w;
            d.width_given = true;
        } else if (width_digits) {
            d.width = written_width;
            d.width_given = true;
        }
        if (d.precision_given) {
            d.precision = precision_marked ? star_value(args, next) : written_precision;
            if (d.precision < 0) d.precision_given = false;  // printf: as if none was written
        }
        FormatArg value = next < args.size() ? args[next++] : FormatArg();
        render(d, value, out);
    }
    return out;
}

std::string stringWithFormat(const char* format, const std::string& text) {
    return stringWithFormat(format, std::vector<FormatArg>{FormatArg(text)});
}

}  // namespace ns
