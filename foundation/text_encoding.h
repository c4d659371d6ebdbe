#pragma once
// Text conversions used everywhere: UTF-8 <-> UTF-16 (invalid input becomes U+FFFD, never an
// error), trimming of UTF-16 text, and escaping text for XML content and attribute values.

#include <string>

namespace qv {

// UTF-8 to UTF-16. Each maximal invalid subsequence becomes one U+FFFD.
[[nodiscard]] std::u16string to_wide(const std::string& utf8);
// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD (EF BF BD).
[[nodiscard]] std::string to_narrow(const std::u16string& utf16);
// Appends one code point (assumed valid, at most U+10FFFF) as UTF-8.
void append_utf8(std::string& out, char32_t code_point);

// The text between the first and last unit that the C library does not class as white space.
[[nodiscard]] std::u16string trim_wide(const std::u16string& text);

// Escapes the five predefined entities, and writes tab, line feed and carriage return as
// character references so attribute values keep them. Other C0 controls, which XML 1.0 cannot
// carry at all, become U+FFFD. The result is valid in text and in either attribute quoting.
[[nodiscard]] std::string xml_escape_full(const std::string& text);

}  // namespace qv
