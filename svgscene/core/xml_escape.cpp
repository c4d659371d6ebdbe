#include "svgscene/core/xml_escape.h"

#include "foundation/text_encoding.h"

namespace svgscene {

void append_escaped_attribute_value(std::string& out, std::string_view value, char quote) {
    if (quote == 0) quote = '"';
    for (char c : value) {
        switch (c) {
            case '\t': out += "&#x9;"; break;
            case '\n': out += "&#xA;"; break;
            case '\r': out += "&#xD;"; break;
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '"':
                if (quote == '"') out += "&quot;";
                else out += c;
                break;
            case '\'':
                if (quote == '\'') out += "&apos;";
                else out += c;
                break;
            default:
                // XML 1.0 cannot carry the other C0 controls, not even as references: a value
                // holding one would make the saved part unreadable, so it stands as U+FFFD.
                if (static_cast<unsigned char>(c) < 0x20) out += "\xEF\xBF\xBD";
                else out += c;
        }
    }
}

std::string escape_attribute_value(std::string_view value, char quote) {
    std::string out;
    out.reserve(value.size());
    append_escaped_attribute_value(out, value, quote);
    return out;
}

std::size_t append_char_ref(std::string& out, std::string_view text, std::size_t pos) {
    std::size_t i = pos + 2;  // past "&#"
    bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    if (hex) ++i;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        char c = text[i];
        std::uint32_t d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        value = value * (hex ? 16 : 10) + d;
        if (value > 0x10FFFF) return pos;  // stops before the value can overflow
    }
    if (digits == 0 || i >= text.size() || text[i] != ';') return pos;
    bool valid = (value >= 1 && value <= 0xD7FF) || (value >= 0xE000 && value <= 0x10FFFF);
    if (!valid) return pos;
    qv::append_utf8(out, value);
    return i + 1;
}

std::string decode_attribute_value(std::string_view text) {
    std::size_t amp = text.find('&');
    if (amp == std::string_view::npos) return std::string(text);
    static constexpr struct {
        std::string_view ref;
        char ch;
    } kNamed[] = {{"&quot;", '"'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}};
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (amp != std::string_view::npos) {
        out.append(text.substr(pos, amp - pos));
        pos = amp + 1;  // by default the "&" stays and reading goes on after it
        bool done = false;
        for (const auto& named : kNamed) {
            if (text.substr(amp, named.ref.size()) == named.ref) {
                out += named.ch;
                pos = amp + named.ref.size();
                done = true;
                break;
            }
        }
        if (!done && text.substr(amp, 2) == "&#") {
            std::size_t after = append_char_ref(out, text, amp);
            if (after != amp) {
                pos = after;
                done = true;
            }
        }
        if (!done) out += '&';
        amp = text.find('&', pos);
    }
    out.append(text.substr(pos));
    return out;
}

}  // namespace svgscene
