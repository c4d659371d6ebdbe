#pragma once
// Small tests and rewrites of IDML reference texts, shared by loading, validation, transactions
// and the table and style code.

#include <string>

namespace idml {

// True when a reference value is exactly "n", IDML's null reference.
[[nodiscard]] bool is_null_ref(const std::string& value);
// True when the text is longer than three characters and begins with "$ID/".
[[nodiscard]] bool has_id_prefix(const std::string& text);
// The name with every colon written as "%3a"; all other bytes unchanged.
[[nodiscard]] std::string escape_style_name(const std::string& name);
// The prefix, "/" and the escaped name; the escaped name alone when the prefix is empty.
[[nodiscard]] std::string style_path_join(const std::string& prefix, const std::string& name);
// The name without one leading "$ID/"; unchanged when shorter than four bytes or not prefixed.
[[nodiscard]] std::string strip_id_prefix(const std::string& name);
// A text holding a carriage return or line feed loses its leading and trailing blanks, tabs,
// carriage returns and line feeds (a pretty-printed element text); any other text is kept as is.
[[nodiscard]] std::string first_line_trimmed(const std::string& text);

}  // namespace idml
