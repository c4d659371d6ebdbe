#pragma once
// The captured glyph runs of one plain span, shaped once and shared by every draw of the same
// request: immutable once made.

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/shaper.h"
#include "gfx/text_blob.h"
#include "text/shaping/run_handlers.h"

namespace svgscene {

struct ShapedText {
    std::vector<CapturingRunHandler::Run> runs;
    float advance_x = 0, advance_y = 0;

    // Appends the runs at the pen offset; a run carries its text and clusters when `text` is
    // given and the run is left to right, inside the text, valid UTF-8 and its clusters lie in
    // its range.
    void add_to_blob(gfx::TextBlobBuilder& builder, float x, float y,
                     const std::string* text) const;
    // One run carrying the whole text as one cluster (a vertical cell); otherwise the runs
    // without text.
    void add_to_blob_as_one_cluster(gfx::TextBlobBuilder& builder, float x, float y,
                                    const std::string& text) const;
};

}  // namespace svgscene
