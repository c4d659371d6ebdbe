#pragma once
// One text area of a story's frame chain (a frame's column) as the layout composes into it, and
// the story text a cell ended up holding. Built by the layout pass, read by recording, the
// reuse checks and the projection.

#include <cstdint>

#include "idml/model/item_geometry.h"
#include "idml/model/part_node_ref.h"

namespace idml::proxy {

struct LayoutCell {
    PartNodeRef frame_ref;   // the frame's page item; part -1 for none
    std::int32_t frame = 0;  // index into the layout's frames
    std::uint32_t column = 0;
    double x = 0, y = 0, width = 0, height = 0;  // in the frame's inner coordinates
    Mat2x3 to_spread;                            // cell coordinates to spread coordinates
    Rect spread_bounds;                          // the cell's bounds in spread coordinates

    friend bool operator==(const LayoutCell& a, const LayoutCell& b) {
        const auto same_rect = [](const Rect& p, const Rect& q) {
            return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
        };
        const Mat2x3& m = a.to_spread;
        const Mat2x3& n = b.to_spread;
        return a.frame_ref.part == b.frame_ref.part && a.frame_ref.node == b.frame_ref.node &&
               a.frame == b.frame && a.column == b.column && a.x == b.x && a.y == b.y &&
               a.width == b.width && a.height == b.height && m.a == n.a && m.b == n.b &&
               m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty &&
               same_rect(a.spread_bounds, b.spread_bounds);
    }
};

// The story offsets [start, end) a cell holds; has_text is false for a cell no text reached.
struct CellSpan {
    bool has_text = false;
    std::uint64_t start = 0;
    std::uint64_t end = 0;

    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

}  // namespace idml::proxy
