#pragma once
// Bidirectional text over ICU for line finishing: the class of a code point, the right-to-left
// test, lenient UTF-8 decoding, the embedding level of every byte of a paragraph (with
// explicit-direction overrides), the level runs of a line and their visual order, and where a
// kashida may stretch Arabic text.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace idml::proxy {

// Our class codes: 0 L, 1 R, 2 AL, 3 EN, 4 ES, 5 ET, 6 AN, 7 CS, 8 NSM, 9 BN, 10 B, 11 S,
// 12 WS, 13 ON, 14 LRE, 15 LRO, 16 RLE, 17 RLO, 18 PDF, 19 LRI, 20 RLI, 21 FSI, 22 PDI.
inline constexpr std::int32_t kBidiNonSpacingMark = 8;
[[nodiscard]] std::int32_t bidi_class(std::uint32_t code_point);
// R, AL and AN.
[[nodiscard]] bool is_right_to_left_class(std::int32_t code);
[[nodiscard]] bool has_right_to_left(std::string_view text);

// The code point at `offset` and the offset after it; a byte that does not start a whole,
// well-formed sequence stands for itself. At or after the end: (0, offset).
[[nodiscard]] std::pair<std::uint32_t, std::size_t> bidi_decode_utf8(std::string_view text,
                                                                     std::size_t offset);

// [start, end) of the paragraph forced to a direction: 1 left to right, 2 right to left.
struct BidiOverride {
    std::size_t start = 0;
    std::size_t end = 0;
    std::uint8_t code = 0;
};

// One level per byte of `text`.
[[nodiscard]] std::vector<std::uint8_t> paragraph_bidi_levels(
    std::string_view text, bool right_to_left, const std::vector<BidiOverride>& overrides);

struct BidiRun {
    std::size_t start = 0;
    std::size_t end = 0;
    std::uint8_t level = 0;

    friend bool operator==(const BidiRun&, const BidiRun&) = default;
};

// The runs of equal level of levels[start, end).
[[nodiscard]] std::vector<BidiRun> line_bidi_runs(const std::vector<std::uint8_t>& levels,
                                                  std::size_t start, std::size_t end,
                                                  bool right_to_left);
// Indexes into `runs` in display order, left to right.
[[nodiscard]] std::vector<std::size_t> visual_run_order(const std::vector<BidiRun>& runs);

// Byte offsets in `text` after Arabic letters that join the letter that follows (after any
// marks on them): where a tatweel may go.
[[nodiscard]] std::vector<std::size_t> kashida_candidates(std::string_view text);

}  // namespace idml::proxy
