#pragma once
// Cairo's cluster mapping of a text-blob run: (bytes, glyphs) pairs covering the run's text and
// glyphs in order, made from one byte offset per glyph. Cairo refuses (and breaks its context
// for good on) a mapping that does not cover both exactly, so every run is checked first.

#include <utility>
#include <vector>

#include "gfx/text_blob.h"

namespace gfx {

// False when the run has no text or invalid UTF-8, its clusters are not one per glyph and non-decreasing, or a
// cluster would start inside a UTF-8 sequence. The first cluster takes any bytes before it.
bool run_clusters(const TextBlobRun& run, std::vector<std::pair<int, int>>* out);

}  // namespace gfx
