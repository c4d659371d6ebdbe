#pragma once
// Unicode text boundaries from ICU over UTF-8 (byte offsets), for the text engine's grapheme
// tables. The break iterator is kept per thread.

#include <cstddef>
#include <vector>

namespace gfx {

// The byte offsets of every grapheme cluster start after 0 and before `bytes`, in order;
// false when ICU cannot segment the text (out is then left empty).
bool grapheme_starts(const char* utf8, std::size_t bytes, std::vector<std::size_t>* out);

}  // namespace gfx
