#pragma once
// Unicode text boundaries from ICU over UTF-8 (byte offsets): grapheme clusters for the text
// engine's grapheme tables, line-break opportunities for the paragraph composer. Each thread
// keeps its own break iterators.

#include <cstddef>
#include <vector>

namespace gfx {

// The byte offsets of every grapheme cluster start after 0 and before `bytes`, in order;
// false when ICU cannot segment the text (out is then left empty).
bool grapheme_starts(const char* utf8, std::size_t bytes, std::vector<std::size_t>* out);

// The byte offsets after 0 and before `bytes` where a line may break by ICU's line-break rules,
// in order; false when ICU cannot segment the text (out is then left empty).
bool line_break_offsets(const char* utf8, std::size_t bytes, std::vector<std::size_t>* out);
// True when the calling thread has (or can make) ICU's line-break iterator.
bool line_breaks_available();

}  // namespace gfx
