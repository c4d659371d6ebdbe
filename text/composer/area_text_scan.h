#pragma once
// Scanning area text as the composer does: lenient UTF-8 decoding (a byte that does not start
// a whole, well-formed sequence stands for the code point of its own value), code point counts
// and the runs that overlap a byte range.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace svgscene {

// The code point at `offset`, moving `offset` past it. At or after the end: 0, not moved.
[[nodiscard]] std::uint32_t decode_utf8(std::string_view text, std::size_t& offset);
// The code point at `offset`, or 0 at or after the end.
[[nodiscard]] std::uint32_t decode_utf8_checked(std::string_view text, std::size_t offset);
// The number of code points by the same rule.
[[nodiscard]] std::size_t count_code_points(std::string_view text);

struct RunPiece {
    std::size_t run = 0;
    std::size_t start = 0;
    std::size_t end = 0;

    friend bool operator==(const RunPiece&, const RunPiece&) = default;
};

// Run r spans [bounds[r], bounds[r + 1]) of the ascending `bounds`; the non-empty parts of
// [start, end) in each run, in run order. Empty for fewer than two bounds or start >= end.
[[nodiscard]] std::vector<RunPiece> runs_overlapping(const std::vector<std::size_t>& bounds,
                                                     std::size_t start, std::size_t end);

}  // namespace svgscene
