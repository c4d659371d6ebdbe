#pragma once
// The one-line text form of the nested, GREP and line style lists: records separated by ";",
// fields by "|", a backslash making the next character literal.

#include <string>
#include <string_view>
#include <vector>

#include "text/story/style_lists.h"

namespace idml::proxy {

// Parsers: true on success. A malformed text (a trailing backslash, a record with the wrong
// number of fields) gives false and an empty list, never part of one.
bool parse_grep_styles_text(std::string_view text, std::vector<GrepStyle>& records);
bool parse_line_styles_text(std::string_view text, std::vector<LineStyle>& records);
bool parse_nested_styles_text(std::string_view text, std::vector<NestedStyle>& records);

[[nodiscard]] std::string format_grep_styles_text(const std::vector<GrepStyle>& records);
[[nodiscard]] std::string format_line_styles_text(const std::vector<LineStyle>& records);
[[nodiscard]] std::string format_nested_styles_text(const std::vector<NestedStyle>& records);

// The field with a backslash before each ";", "|" and backslash.
[[nodiscard]] std::string escape_list_field(std::string_view text);

// Split at `separator`, keeping the escapes in the pieces or removing them; false on a backslash
// at the very end. The last piece is always added, even empty.
bool split_keep_escapes(std::string_view text, char separator, std::vector<std::string>& pieces);
bool split_unescape(std::string_view text, char separator, std::vector<std::string>& pieces);

}  // namespace idml::proxy
