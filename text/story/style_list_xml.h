#pragma once
// The XML form of a style's nested, GREP and line style lists: reading them from a style
// element's Properties, writing records back as ListItem elements, and gathering them along a
// style chain.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "svgscene/core/node.h"
#include "text/story/style_lists.h"

namespace idml::proxy {

// Reads the three lists of a style element into `lists`; true when any list element was present.
bool read_style_lists(const svgscene::Node& element, ParagraphStyleLists& lists);

// The ListItem elements of the records; `item_prefix` goes before each ListItem tag and
// `field_prefix` before each field element. An empty list gives an empty text.
[[nodiscard]] std::string write_nested_style_items(const std::vector<NestedStyle>& records,
                                                   std::string_view item_prefix,
                                                   std::string_view field_prefix);
[[nodiscard]] std::string write_line_style_items(const std::vector<LineStyle>& records,
                                                 std::string_view item_prefix,
                                                 std::string_view field_prefix);
[[nodiscard]] std::string write_grep_style_items(const std::vector<GrepStyle>& records,
                                                 std::string_view item_prefix,
                                                 std::string_view field_prefix);

// A decimal integer read like strtol, clamped into 32 bits; the default when no digit is read.
[[nodiscard]] std::int32_t parse_int_or(std::string_view text, std::int32_t fallback);

// Fills each list `lists` does not have yet from the element (null allowed); along a chain the
// first element defining a list wins, even an empty one.
void take_style_lists(ParagraphStyleLists& lists, const svgscene::Node* element);

}  // namespace idml::proxy
