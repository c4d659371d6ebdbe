#pragma once
// What the text engine needs of the paragraph composer and offers it: CSS spacing lengths of an
// area font, the East Asian wide test, a lenient UTF-8 decoder, and the process-wide hyphenation
// and line-break slots the composer calls (declared with the composer, installed at start-up).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/composer/area_break_functions.h"
#include "text/shaping/area_font.h"

namespace svgscene {

// The letter-spacing (word-spacing) text in user units: "normal" or empty 0; a number, times
// the size when "em" follows, times 4/3 when "pt" follows.
[[nodiscard]] double css_spacing_length(const std::string& text, double size);
[[nodiscard]] double area_letter_spacing(const AreaFont& font);
[[nodiscard]] double area_word_spacing(const AreaFont& font);
// Wide and fullwidth East Asian code points.
[[nodiscard]] bool is_east_asian_wide(std::uint32_t code_point);
// The code point at `pos`, moving past it; a bad or cut sequence gives its lead byte and moves
// one byte; at or past the end 0, `pos` unchanged.
[[nodiscard]] std::uint32_t decode_utf8_at(const std::string& text, std::size_t& pos);

}  // namespace svgscene
