#pragma once
// Trimming of the ASCII blanks that surround values in XML and attribute texts.

#include <string>
#include <string_view>

namespace qv {

// The text without leading and trailing spaces, tabs, carriage returns and line feeds.
[[nodiscard]] std::string trim_ascii_whitespace(std::string_view text);
// The text after its leading C white space (space, tab, line feed, carriage return, vertical
// tab, form feed): what a number reader skips before the number.
[[nodiscard]] std::string_view skip_leading_c_space(std::string_view text);

}  // namespace qv
