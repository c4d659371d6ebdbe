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

}  // namespace idml
