#pragma once
// Nested styles: character styles applied from the start of a paragraph, each running up to or
// through a delimiter, with "Repeat" entries looping back over earlier ones.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/story/style_lists.h"

namespace idml::proxy {

// The spans of the nested-style list over one paragraph's UTF-8 text, ascending and disjoint.
// Work stays linear in the text per entry: an entry never rescans text its last search passed,
// and a "Repeat" cycle that cannot advance ends the application.
[[nodiscard]] std::vector<StyleSpan> apply_nested_styles(std::string_view text,
                                                         const std::vector<NestedStyle>& nested,
                                                         std::int32_t drop_cap_count);

// The occurrence that ends `style` when it begins at `from`: [start, end) of the last of its
// `repetition` occurrences. The outputs may change even when the result is false.
bool find_nested_delimiter(std::string_view text, std::size_t from, const NestedStyle& style,
                           std::int32_t drop_cap_count, std::size_t& start, std::size_t& end);

// The code point at a byte offset, read leniently (a malformed sequence gives its lead byte's
// value with length 1; past the end gives 0 with length 1).
[[nodiscard]] std::uint32_t decode_utf8_at(std::string_view text, std::size_t offset,
                                           std::size_t& length);

[[nodiscard]] bool is_unicode_space(std::uint32_t cp);
[[nodiscard]] bool is_nested_letter(std::uint32_t cp);

// The code of a delimiter enumeration name (exact, case-sensitive); false when unknown.
[[nodiscard]] bool nested_delimiter_code(std::string_view name, std::int32_t& code);
// The name of codes 1..17; empty for anything else.
[[nodiscard]] std::string nested_delimiter_name(std::int32_t code);

}  // namespace idml::proxy
