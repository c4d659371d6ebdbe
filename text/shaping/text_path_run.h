#pragma once
// Gathering text on a path from the scene: the first `textPath` of a `text` element, the path it
// names measured, the fonts resolved down the tree, one span per text node, the run text with
// white space processed and the options. Used by the canvas text editing and its line maps.

#include <cstddef>
#include <string>
#include <vector>

#include "svgscene/core/node.h"
#include "text/shaping/text_chunk.h"
#include "text/shaping/text_font.h"
#include "text/shaping/text_path_geom.h"

namespace svgscene {

class TextEngine;

namespace text_session_detail {

// False when the text has no textPath child, the reference is empty or names no element, the
// path has no length, the engine is not usable or there is no text. `raw` receives the decoded
// text and `offsets` one entry per raw byte: its position in the processed text.
bool te_text_path_run(const Node& root, const TextEngine& engine, const Node& text,
                      const Node** text_path_out, TextPathGeom& geom, TextChunk& chunk,
                      TextPathOpts& opts, std::string& processed, TextFont& font,
                      std::string* raw = nullptr, std::vector<std::size_t>* offsets = nullptr);

}  // namespace text_session_detail
}  // namespace svgscene
