#pragma once
// Shaped glyph runs ready to draw: each run one font, its glyphs at absolute positions and,
// where it carries them, its UTF-8 text with one cluster offset per glyph (for selectable text
// in PDF output). Built once by a TextBlobBuilder, then immutable and shared.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/shaper.h"

namespace gfx {

struct TextBlobRun {
    Font font;
    std::vector<std::uint16_t> glyphs;
    std::vector<GlyphPoint> positions;
    std::string text;                     // empty for a run without text
    std::vector<std::uint32_t> clusters;  // offsets into `text`, one per glyph; empty without
};

struct TextBlob {
    std::vector<TextBlobRun> runs;
};

class TextBlobBuilder {
public:
    struct RunStorage {
        std::uint16_t* glyphs = nullptr;
        GlyphPoint* positions = nullptr;
        char* text = nullptr;              // null for a run without text
        std::uint32_t* clusters = nullptr;  // null for a run without text
    };
    // Storage for a run of `count` positioned glyphs; valid until the next allocation.
    RunStorage alloc_run(const Font& font, std::size_t count);
    // The same with `text_bytes` of text and one cluster per glyph.
    RunStorage alloc_run_with_text(const Font& font, std::size_t count, std::size_t text_bytes);
    // The runs so far as a blob (null when there are none); the builder starts empty again.
    std::shared_ptr<const TextBlob> make();

private:
    std::vector<TextBlobRun> runs_;
};

}  // namespace gfx
