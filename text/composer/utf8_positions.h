#pragma once
// Byte positions in UTF-8 area text as line breaking steps around a break: the next and the
// previous character, character starts, the forced line break U+2028 and capital letters (the
// hyphenation of capitalised words). Malformed bytes count as characters of one byte.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace svgscene {

// The byte is not a continuation byte (10xxxxxx).
[[nodiscard]] constexpr bool is_char_start(std::uint8_t byte) { return (byte & 0xC0) != 0x80; }

// The offset after the character at `pos`: as many bytes as its lead byte announces, stopping
// early at a byte that does not continue it or at the end of the text. At or past the end,
// `pos` + 1.
[[nodiscard]] std::size_t utf8_next(std::string_view text, std::size_t pos);
// The start of the character before `pos` (a `pos` past the end counts from the end); 0 for
// `pos` 0 or 1.
[[nodiscard]] std::size_t utf8_prev(std::string_view text, std::size_t pos);
// E2 80 A8 (U+2028) at `pos`, wholly inside the text.
[[nodiscard]] bool is_line_separator_at(std::string_view text, std::size_t pos);
// An ASCII capital, or a Latin-1 capital U+00C0 to U+00DE other than U+00D7, at `pos`.
[[nodiscard]] bool is_upper_at(std::string_view text, std::size_t pos);

}  // namespace svgscene
