#pragma once
// Placing the parts of a composed line that tabs separate (each segment at the position its
// tab stop chooses, with its leader) and the list marker in front of a list paragraph's first
// line. Both composer roads use them; the exact width of a range with tabs is end x - start x.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/para_setup.h"

namespace svgscene {

// The width of text[i, j).
using RangeWidthFn = std::function<double(std::size_t, std::size_t)>;

// The first TAB, U+FDD4 (indent to here) or U+FDD5 (right indent tab) in [from, min(to, length)).
[[nodiscard]] std::optional<std::size_t> find_first_tab(std::string_view text, std::size_t from,
                                                        std::size_t to);

// The segments of text[start, end) cut at its tab characters (which belong to no segment),
// each placed by the next tab stop after the pen (positions from `tab_origin`), the right edge
// or the indent-to-here position. `end_x` receives the pen after the last segment and
// `indent_here` the pen at an indent-to-here mark; both may be null.
[[nodiscard]] std::vector<TabSegment> layout_tab_segments(std::string_view text, std::size_t start,
                                                          std::size_t end, const ParaSetup& setup,
                                                          double tab_origin, double start_x,
                                                          double right_edge,
                                                          const RangeWidthFn& width,
                                                          double* end_x, double* indent_here);

struct MarkerPlacement {
    double text_start = 0;
    double marker_x = 0;
    std::string marker_anchor;  // "end", "middle" or empty (the marker starts at marker_x)
};

// Where the first line of a list paragraph starts its text and draws its marker.
[[nodiscard]] MarkerPlacement place_list_marker(const ParaSetup& setup, double tab_origin,
                                                double line_start);

}  // namespace svgscene
