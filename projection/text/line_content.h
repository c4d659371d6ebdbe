#pragma once
// The content of a frame's `text` element: one line tspan per composed line with its runs,
// bidirectional pieces, tab segments, positioned glyphs, drop cap, annotations (ruby, kenten,
// warichu) and list marker. The story text writer calls it per line; the shared pieces live in
// line_helpers.h.

#include <cstdint>
#include <string>
#include <vector>

#include "projection/items/projection_stats.h"
#include "projection/text/line_helpers.h"

namespace idml::proxy {

// What the lines of one frame are written from; everything is borrowed for one frame.
struct LineSource {
    const std::string& text;  // the story text the lines' offsets index
    const std::vector<StoryRun>& runs;
    const ResolvedTextAttrs& base;
    std::uint64_t raw_offset = 0;  // story offset of the frame's first byte
    TextResolver resolve;
    svgscene::AreaMeasureFn measure;
};

// One line tspan with everything it holds; counts lines, run, drop-cap and glyph tspans and
// decorated lines in `stats`.
[[nodiscard]] std::string line_tspan(const LayoutLine& line, const LineSource& source, ProjectionStats& stats);

// The `word-spacing`, `letter-spacing` and `data-ovra-hscale` attributes of a justified line.
void append_justification_attrs(std::string& tag, const LayoutLine& line, const ResolvedTextAttrs& base);

// Every piece of every bidirectional run of the line as its own directed tspan.
[[nodiscard]] std::string bidi_run_tspans(const LayoutLine& line, const LineSource& source,
                                          std::int32_t& run_tspans);

// The ruby, kenten and warichu texts of the line.
[[nodiscard]] std::string annotation_tspans(const LayoutLine& line, const ResolvedTextAttrs& base,
                                            std::int32_t& run_tspans);

// Underline and strike-through drawn as tspans of their own. The renderer draws both from the
// runs' `text-decoration`, so nothing is written here yet.
[[nodiscard]] std::string decoration_tspans(const LayoutLine& line, const std::vector<StoryRun>& runs,
                                            const ResolvedTextAttrs& base, std::int32_t& run_tspans);

}  // namespace idml::proxy
