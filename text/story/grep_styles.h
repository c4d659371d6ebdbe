#pragma once
// GREP styles: a character style on every match of a regular expression in a paragraph, and the
// check that tells whether an expression can be used at all.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/story/style_lists.h"

namespace idml::proxy {

// The spans of every usable GREP style, style by style in list order. An expression that does
// not compile, or whose searches exceed their work budget, goes to `errors` when given; the spans
// it already produced stay.
[[nodiscard]] std::vector<StyleSpan> apply_grep_styles(std::string_view text,
                                                       const std::vector<GrepStyle>& grep_styles,
                                                       std::vector<std::string>* errors);

// True when the expression compiles; otherwise the reason goes to `error` when given.
bool check_grep_expression(std::string_view expression, std::string* error);

// The pattern handed to the engine: "\A" becomes "^", "\Z" and "\z" become "$".
[[nodiscard]] std::u16string grep_to_ecmascript(std::string_view expression);

// The UTF-16 units of a UTF-8 text (read leniently) and, per unit, the byte offset of the code
// point it belongs to, plus a final entry holding the byte length.
void widen_with_offsets(std::string_view text, std::u16string& units,
                        std::vector<std::uint64_t>& offsets);

}  // namespace idml::proxy
