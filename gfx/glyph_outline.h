#pragma once
// A glyph's outline as a list of drawing verbs and points, y down, at the font's size: what
// outline-based measuring (optical kerning) samples.

#include <vector>

namespace gfx {

struct GlyphOutline {
    enum class Verb { kMove, kLine, kQuad, kCubic, kClose };
    struct Point {
        float x = 0, y = 0;
    };
    std::vector<Verb> verbs;
    std::vector<Point> points;  // 1 per move and line, 2 per quad, 3 per cubic, none per close

    [[nodiscard]] bool empty() const { return verbs.empty(); }
};

}  // namespace gfx
