#include "projection/text/eps_text.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "document_ops/text_resources/font_families.h"
#include "foundation/base64.h"
#include "svgscene/core/node.h"

namespace idml::proxy {

namespace {

constexpr char kHeader[] = {0x00, 0x01, 0x00, 0x02};
constexpr std::size_t kNumbers = 9;

bool read_big_endian_double(const std::string& bytes, std::size_t& position, double& out) {
    if (bytes.size() - position < 8) return false;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i) bits = (bits << 8) | static_cast<unsigned char>(bytes[position + i]);
    position += 8;
    out = std::bit_cast<double>(bits);
    return std::isfinite(out);
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// "TimesNewRomanPSMT" reads "Times New Roman PSMT": a blank before a capital that ends a
// lower-case word or begins one after a run of capitals.
std::string spaced_family(const std::string& raw) {
    std::string out;
    out.reserve(raw.size() + 8);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (i > 0 && is_upper(c)) {
            const char before = raw[i - 1];
            const bool after_word = is_lower(before);
            const bool starts_word = is_upper(before) && i + 1 < raw.size() && is_lower(raw[i + 1]);
            if (after_word || starts_word) out += ' ';
        }
        out += c;
    }
    return out;
}

}  // namespace

std::string decode_base64(const std::string& text) {
    return qvwin::base64_decode(text.substr(0, text.find('=')));
}

bool read_eps_text_string(const std::string& bytes, std::size_t& position, std::string& out) {
    if (position > bytes.size() || bytes.size() - position < 7) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[position + i]); };
    if (byte(0) != 0x02 || byte(1) != 0x01 || byte(2) != 0x00 || byte(3) != 0x00 || byte(5) != 0x40 ||
        byte(4) != byte(6))
        return false;
    const std::size_t length = byte(4);
    position += 7;
    if (length == 0 || bytes.size() - position < length) return false;
    out.assign(bytes, position, length);
    position += length;
    return true;
}

bool parse_eps_text_data(const std::string& base64, EpsTextData& out) {
    const std::string bytes = decode_base64(base64);
    if (bytes.size() < sizeof kHeader || bytes.compare(0, sizeof kHeader, kHeader, sizeof kHeader) != 0)
        return false;
    std::size_t position = sizeof kHeader;
    if (!read_eps_text_string(bytes, position, out.font_name)) return false;
    double numbers[kNumbers];
    for (double& n : numbers)
        if (!read_big_endian_double(bytes, position, n)) return false;
    if (!read_eps_text_string(bytes, position, out.text)) return false;
    out.a = numbers[0];
    out.b = numbers[1];
    out.c = numbers[2];
    out.d = numbers[3];
    out.translation_x = numbers[4];
    out.translation_y = numbers[5];
    out.tracking = numbers[6];
    return std::fabs(out.a) > 0 && std::fabs(out.d) > 0;
}

void eps_font_from_postscript_name(DocModel& model, const std::string& name, std::string& family,
                                   std::string& style) {
    for (const svgscene::Node* family_element : document_font_families(model)) {
        for (const svgscene::Node* font : font_family_fonts(*family_element)) {
            if (font->attr("PostScriptName") != name) continue;
            family = font->attr("FontFamily");
            if (family.empty()) family = family_element->attr("Name");
            style = font->attr("FontStyleName");
            if (style.empty()) style = "Regular";
            return;
        }
    }
    const std::size_t hyphen = name.find('-');
    family = spaced_family(name.substr(0, hyphen));
    style = hyphen == std::string::npos || hyphen + 1 == name.size() ? std::string("Regular")
                                                                     : name.substr(hyphen + 1);
}

std::string latin1_to_utf8(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

}  // namespace idml::proxy
