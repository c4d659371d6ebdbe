#pragma once
// Trimming of the ASCII blanks that surround values in XML and attribute texts.

#include <string>
#include <string_view>

namespace qv {

// The text without leading and trailing spaces, tabs, carriage returns and line feeds.
[[nodiscard]] std::string trim_ascii_whitespace(std::string_view text);

}  // namespace qv
