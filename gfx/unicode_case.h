#pragma once
// Simple (one code point to one) Unicode case mapping from ICU, for matching words against
// lower-case hyphenation patterns.

namespace gfx {

// The lower-case form of a code point; the code point itself when it has none.
[[nodiscard]] char32_t lower_code_point(char32_t c);

}  // namespace gfx
