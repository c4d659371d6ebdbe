#pragma once
// Page numbers written in a section's numbering style: decimal, Roman numerals, Latin letters,
// leading zeros and none. Other styles are written in decimal for now. Used by the section
// numbering and everything that names pages.

#include <cstdint>
#include <string>

namespace idml {

// A page-numbering style name, or the style a chapter format label stands for; empty when the
// (trimmed) text is neither.
[[nodiscard]] std::string canonical_numbering_style(const std::string& name_or_label);
[[nodiscard]] std::string format_page_number(std::int32_t n, const std::string& style);
[[nodiscard]] std::string format_roman(std::int32_t n, bool upper);
[[nodiscard]] std::string roman_digits(std::int32_t n, bool upper);
[[nodiscard]] std::string format_letters(std::int32_t n, bool upper);
[[nodiscard]] std::string zero_padded(std::int32_t n, std::int32_t width);

}  // namespace idml
