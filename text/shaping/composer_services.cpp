// Spacing lengths, the wide test, the lenient decoder and the composer's installed functions.
#include "text/shaping/composer_services.h"

#include <cmath>
#include <cstdlib>

namespace svgscene {

double css_spacing_length(const std::string& text, double size) {
    std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return 0;
    const std::size_t e = text.find_last_not_of(" \t");
    const std::string t = text.substr(b, e - b + 1);
    if (t == "normal") return 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end == t.c_str() || !std::isfinite(v)) return 0;
    const std::string unit(end);
    if (unit.rfind("em", 0) == 0) return v * size;
    if (unit.rfind("pt", 0) == 0) return v * 4.0 / 3.0;
    return v;
}

double area_letter_spacing(const AreaFont& font) {
    return css_spacing_length(font.letter_spacing, font.size);
}
double area_word_spacing(const AreaFont& font) {
    return css_spacing_length(font.word_spacing, font.size);
}

bool is_east_asian_wide(std::uint32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x2FDF) ||
           (c >= 0x2FF0 && c <= 0x31BF) || (c >= 0x31F0 && c <= 0x4DBF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF01 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x2FA1F);
}

std::uint32_t decode_utf8_at(const std::string& text, std::size_t& pos) {
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    const int extra = lead >= 0xC0 && lead <= 0xDF   ? 1
                      : lead >= 0xE0 && lead <= 0xEF ? 2
                      : lead >= 0xF0 && lead <= 0xF7 ? 3
                                                     : 0;
    if (extra == 0 || pos + std::size_t(extra) >= text.size()) {
        ++pos;
        return lead;
    }
    std::uint32_t cp = lead & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[pos + std::size_t(k)]);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return lead;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    pos += std::size_t(extra) + 1;
    return cp;
}

}  // namespace svgscene
