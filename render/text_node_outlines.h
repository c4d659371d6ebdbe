#pragma once
// Create Outlines: the glyph outlines of one text element exactly as the renderer draws it
// (same cascade, layout and shaping), as SVG path data per glyph run with its source text node.

#include <string>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene {

struct TextNodeOutline {
    const Node* source = nullptr;  // the text node whose run produced the outline, may be null
    std::string path_data;
    std::string fill;          // as the text engine reports it; empty for text on a path
    std::string fill_opacity;  // likewise
};

// Empty when nothing can be outlined: no usable engine, no svg root, the element not under it,
// hidden text, or a text path without a usable reference. Text on a path has no fill strings.
[[nodiscard]] std::vector<TextNodeOutline> text_outlines(const Node& document_root,
                                                         const Node& text_element);
// The name the edit commands use.
[[nodiscard]] inline std::vector<TextNodeOutline> text_glyph_outlines(const Node& document_root,
                                                                      const Node& text_element) {
    return text_outlines(document_root, text_element);
}

}  // namespace svgscene
