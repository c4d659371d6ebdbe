#pragma once
// The two attribute readers of document records (text variables, hyperlinks, bookmarks): a
// truth value that only the exact text "true" turns on, and a text whose default stands only for
// an absent attribute.

#include <string>

#include "svgscene/core/node.h"

namespace idml {

// True only when the attribute's text is exactly "true"; `fallback` when it is absent.
[[nodiscard]] bool bool_attr(const svgscene::Node& element, const std::string& name, bool fallback);
// The attribute's text, also when empty; `fallback` only when it is absent.
[[nodiscard]] std::string string_attr(const svgscene::Node& element, const std::string& name,
                                      const std::string& fallback);

}  // namespace idml
