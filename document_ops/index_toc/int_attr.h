#pragma once
// The whole-number reader of index and navigation records (page reference limits, destination
// keys and page indexes): a decimal integer at the start of an attribute's text.

#include <cstdint>
#include <string>
#include <string_view>

#include "svgscene/core/node.h"

namespace idml {

// The decimal integer that begins the attribute's text (blanks and a sign allowed before it);
// `fallback` when the attribute is absent, empty, does not start with a number, or names a
// number outside the 32-bit range.
[[nodiscard]] std::int32_t int_attr(const svgscene::Node& element, const std::string& name,
                                    std::int32_t fallback);
// The same reading of a text (an element's content).
[[nodiscard]] std::int32_t int_text(std::string_view text, std::int32_t fallback);

}  // namespace idml
