#include "text/composer/utf8_positions.h"

namespace svgscene {

namespace {

std::uint8_t byte_at(std::string_view text, std::size_t pos) {
    return static_cast<std::uint8_t>(text[pos]);
}

std::size_t announced_length(std::uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::size_t utf8_next(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return pos + 1;
    const std::size_t length = announced_length(byte_at(text, pos));
    std::size_t next = pos + 1;
    while (next < pos + length && next < text.size() && !is_char_start(byte_at(text, next)))
        ++next;
    return next;
}

std::size_t utf8_prev(std::string_view text, std::size_t pos) {
    if (pos > text.size()) pos = text.size();
    if (pos <= 1) return 0;
    std::size_t p = pos - 1;
    while (p > 0 && !is_char_start(byte_at(text, p))) --p;
    return p;
}

bool is_line_separator_at(std::string_view text, std::size_t pos) {
    return pos + 2 < text.size() && byte_at(text, pos) == 0xE2 && byte_at(text, pos + 1) == 0x80 &&
           byte_at(text, pos + 2) == 0xA8;
}

bool is_upper_at(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return false;
    const std::uint8_t b = byte_at(text, pos);
    if (b >= 'A' && b <= 'Z') return true;
    if (b != 0xC3 || pos + 1 >= text.size()) return false;
    const std::uint8_t c = byte_at(text, pos + 1);
    return c >= 0x80 && c <= 0x9E && c != 0x97;
}

}  // namespace svgscene
