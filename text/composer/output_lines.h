#pragma once
// Turning an area's placed lines into its output lines: the text each shows, where it is
// anchored, the word spacing, letter spacing and glyph scaling of a justified line, the drop
// caps, tab segments, list markers and the per-character placements of text set on a frame grid.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/composed_line.h"
#include "text/composer/para_setup.h"

namespace svgscene {

// What one walked paragraph contributes to its output lines.
struct OutputParagraph {
    const ParaSetup* setup = nullptr;
    AreaDropCap drop_cap;      // `present` when the paragraph has one (x and y not yet set)
    bool tabbed = false;
    bool soft_hyphens = false;
};

// Everything the output step reads; the pointers are borrowed for the call.
struct OutputContext {
    const std::string* text = nullptr;
    const AreaAttrs* attrs = nullptr;
    const AreaMeasureFn* measure = nullptr;
    const std::vector<OutputParagraph>* paragraphs = nullptr;
    double content_left = 0;  // where tab positions count from
    double space_width = 0;   // " " in the base font
    // The width of [start, end) of the area text and the hyphen drawn at an offset.
    std::function<double(std::size_t, std::size_t)> range_width;
    std::function<double(std::size_t)> hyphen_width_at;
    // The font at an offset of the area text (the base font when there are no hooks).
    std::function<AreaFont(std::size_t)> font_at;
    // Some character's font fits characters into grid cells (and the frame grid counts).
    bool grid_characters = false;
};

// Appends one output line per placed line (and one per drop cap) to `result`.
void build_output_lines(const OutputContext& context, const std::vector<ComposedLine>& placed,
                        AreaReflow& result);

}  // namespace svgscene
