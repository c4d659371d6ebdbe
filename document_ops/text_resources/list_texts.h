#pragma once
// The texts of bulleted and numbered lists: the bullet character, the special characters of a
// text after the bullet and of a numbering expression, and a number in a list's numbering
// format. The list markers of story text are built from these.

#include <array>
#include <cstdint>
#include <string>

namespace idml {

// The UTF-8 text of the bullet's code point; empty for "GlyphWithFont", for 0 or less, above
// U+10FFFF and for the surrogates.
[[nodiscard]] std::string bullet_text(const std::string& character_type, std::int32_t value);
[[nodiscard]] bool is_glyph_with_font(const std::string& character_type);

// "^t" a tab, "^8" a bullet, "^^" a caret, and the spaces and dashes of list texts; any other
// caret sequence stays as written.
[[nodiscard]] std::string expand_text_after(const std::string& text);

// "^#" the current level's text, "^1" to "^9" the level texts, and the special characters of
// expand_text_after (except "^8", which is level 8 here). `level` is 1 to 9.
[[nodiscard]] std::string expand_numbering_expression(const std::string& expression,
                                                      const std::array<std::string, 9>& levels,
                                                      std::int32_t level);

// The number in a NumberingFormat: the display forms ("1, 2, 3, 4...", "i, ii, iii, iv...",
// "A, B, C, D...", "01, 02, 03..." ...) and the style names; "None" gives an empty text and
// anything unknown decimal digits.
[[nodiscard]] std::string format_list_number(std::int32_t number, const std::string& format);

}  // namespace idml
