#pragma once
// Line-break opportunities of a text by ICU's line-break rules, for the paragraph composer.

#include <cstddef>
#include <string>
#include <vector>

namespace svgscene {

// Byte offsets strictly inside `text` (UTF-8) where a line may break, ascending. Empty for an
// empty text or when ICU cannot make a line-break iterator. Cached per thread.
[[nodiscard]] std::vector<std::size_t> line_break_points(const std::string& text);

// Installs `line_break_points` (the language is not needed) as the composer's word-break
// provider when ICU can make a line-break iterator. Within a run of Thai, Lao, Khmer or Myanmar
// its dictionary-based opportunities are the word boundaries.
bool install_word_break_provider();

}  // namespace svgscene
