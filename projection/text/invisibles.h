#pragma once
// Invisibles: a small light-blue glyph for every space, tab, paragraph end, forced line break
// and the end of the story, drawn over a frame's lines in one locked, screen-only group.

#include <cstdint>
#include <string>

#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

class ProxyProjector;

// The glyph elements of one frame; borrows the attributes and the projector for one call.
struct InvisibleGlyphWriter {
    const std::string& indent;
    const ResolvedTextAttrs& attrs;  // the glyph font
    std::string colour;
    std::string glyphs;
    ProxyProjector& projector;

    // One `text` element of the glyph centred at (x, y), counted in the statistics.
    void write_glyph(double x, double y, double size, const char* glyph);
};

// "#7fbfe5": the light blue of the user-interface colours.
[[nodiscard]] std::string invisibles_colour();

}  // namespace idml::proxy
