#pragma once
// Escaping of attribute values for writing and decoding of the references the reader meets in
// them. Text nodes are never decoded here; their users decode what they need.

#include <cstdint>
#include <string>
#include <string_view>

namespace svgscene {

// The value escaped for writing between `quote` characters (0 counts as a double quote).
[[nodiscard]] std::string escape_attribute_value(std::string_view value, char quote);
void append_escaped_attribute_value(std::string& out, std::string_view value, char quote);

// The value text with the five named references and valid character references decoded; any
// other "&" stays as written.
[[nodiscard]] std::string decode_attribute_value(std::string_view text);

// Reads a character reference starting at "&#" at `pos`; on success appends it in UTF-8 and
// answers the position after the ";", else answers `pos` and appends nothing.
std::size_t append_char_ref(std::string& out, std::string_view text, std::size_t pos);

}  // namespace svgscene
