#pragma once
// The run text of a span: its source text after xml:space handling, and its dx/dy offsets as
// running totals keyed by positions in the run text. Used by span layout, drawing, text on a
// path, text chunks and the canvas text editor.

#include <cstddef>
#include <string>
#include <vector>

#include "text/shaping/text_chunk.h"

namespace svgscene {

// Three parallel lists: run-text positions (strictly increasing) and the running dx and dy.
struct OffsetLists {
    std::vector<std::size_t> keys;
    std::vector<double> dx;
    std::vector<double> dy;
};

// White space as xml:space asks: preserved (tabs and line feeds become spaces) or collapsed
// (line feeds vanish, runs of spaces and tabs become one space, none after a space).
// `last_was_space` carries from span to span of a chunk (true at its start). With `map`, one
// entry per source byte is appended: the run-text position (plus `base`) standing for it.
[[nodiscard]] std::string apply_white_space(const std::string& source, bool preserve,
                                            bool& last_was_space, std::size_t base,
                                            std::vector<std::size_t>* map, std::size_t floor);

// The offsets of every code point, keyed by its run-text position (`map`; the source byte
// itself past the map's end); a position reached by several code points keeps the last totals.
[[nodiscard]] OffsetLists build_offset_lists(const std::string& source,
                                             const std::vector<double>& dx,
                                             const std::vector<double>& dy,
                                             const std::vector<std::size_t>& map);

[[nodiscard]] std::string span_run_text(const DrawnTextBlock& span, bool& last_was_space,
                                        OffsetLists& offsets);

}  // namespace svgscene
