#pragma once
// Even spacing for annotations: n equal cells spread over a span (ruby characters over their
// base) and a text split into n nearly equal lines (warichu).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace svgscene {

// The start of each of `count` cells of width `cell` in the span [start, start + span), by ruby
// alignment `mode`: 0 left, 1 centre, 2 right, 3 full justify, 4 JIS, 5 equal aki, 6 one aki
// (any other mode as 0). A span too short for the cells centres them with no gap, whatever the
// mode. Empty for a count below 1.
[[nodiscard]] std::vector<double> spread_cells(std::int32_t count, double cell, double start,
                                               double span, std::int32_t mode);

// The byte offsets, ascending and inside the text, where `text` splits into `count` lines of
// nearly equal character counts. A byte that does not start a whole UTF-8 sequence counts as a
// character of its own. When `count` is at least the character count, every character
// boundary is a split point.
[[nodiscard]] std::vector<std::size_t> split_points(const std::string& text, std::int64_t count);
// The ranges [0, p1), [p1, p2), ... [pk, text length) between the split points; one range when
// there is none.
[[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> split_pieces(
    const std::string& text, std::int64_t count);

}  // namespace svgscene
