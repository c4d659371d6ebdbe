#pragma once
// Spans and chunks for the tests of span layout, drawing and outlines.

#include <string>
#include <utility>
#include <vector>

#include "text/shaping/text_chunk.h"

namespace svgscene::test {

inline DrawnTextBlock make_span(const std::string& text, double size = 20,
                                const char* family = "DejaVu Sans") {
    DrawnTextBlock s;
    s.text = text;
    s.font.family = family;
    s.font.size = size;
    return s;
}

inline TextChunk make_chunk(std::vector<DrawnTextBlock> spans, double x, double y) {
    TextChunk c;
    c.x = x;
    c.y = y;
    c.spans = std::move(spans);
    return c;
}

}  // namespace svgscene::test
