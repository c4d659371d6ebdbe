#include "text/composer/area_text_codecs.h"

#include <charconv>
#include <cmath>

#include "foundation/base64.h"

namespace svgscene {

std::string base64_encode(const std::string& bytes) { return qvwin::base64_encode(bytes); }

bool base64_decode(const std::string& text, std::string& out) {
    return qvwin::base64_decode_strict(text, out);
}

std::string json_escape(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c; break;
        }
    }
    return out;
}

std::string format_area_number(double value) {
    if (value == 0 || !std::isfinite(value)) return "0";
    // to_chars prints exactly what "%.6f" prints in the C locale, whatever the host's locale.
    char buffer[400];  // the largest double has 309 integer digits
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    std::string s(buffer, written.ptr);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace svgscene
