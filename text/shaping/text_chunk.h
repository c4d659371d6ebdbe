#pragma once
// The laid-out text that the renderer caches and the text engine draws: anchored chunks of
// drawn blocks (one run of text with its style and placement each).

#include <cstdint>
#include <string>
#include <vector>

namespace svgscene {

// One block of shaped text in a chunk; its fields are filled by text layout.
struct DrawnTextBlock {
    std::string text;
    double x = 0;
    double y = 0;
    double font_size = 0;
    std::uint32_t fill = 0xFF000000u;  // unpremultiplied ARGB
};

// A run of blocks placed from one anchor point.
struct TextChunk {
    double x = 0;
    double y = 0;
    std::int32_t anchor = 0;  // 0 start, 1 middle, 2 end
    double rotation = 0;      // degrees about the start point
    std::vector<DrawnTextBlock> blocks;
};

}  // namespace svgscene
