#pragma once
// The built-in text defaults that answer an attribute no document level supplies.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace idml::proxy {

// The default text of an attribute name (exact, case-sensitive), or null when the table has
// none. The texts live for the whole process.
[[nodiscard]] const std::string* builtin_text_default(std::string_view name);
[[nodiscard]] std::size_t builtin_text_default_count();

}  // namespace idml::proxy
