// Text boxes measured by laying the text out as the renderer draws it.
#include "render/text_bounds_measure.h"

#include <algorithm>
#include <cmath>

#include "render/ancestor_index.h"
#include "render/render_context.h"
#include "render/style.h"
#include "render/text_drawing.h"
#include "render/text_layout.h"
#include "svgscene/geometry/element_outline.h"
#include "text/shaping/text_chunks.h"

namespace svgscene {
namespace {

// Grows by `o` and turns by `degrees` about (cx, cy), keeping the box axis-aligned.
Rect rotated_box(const Rect& r, double degrees, double cx, double cy) {
    if (degrees == 0) return r;
    const Mat3 m = Mat3::rotate_about(degrees, cx, cy);
    Rect out;
    const double xs[] = {r.left, r.right}, ys[] = {r.top, r.bottom};
    for (double x : xs) {
        for (double y : ys) out.add_point(m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f);
    }
    return out;
}

}  // namespace

bool measure_text_bounds_in_chain(const Node& root, const Node& node,
                                  const std::vector<const Node*>& chain, Rect& box) {
    (void)root;
    if (chain.empty() || chain.back() != &node) return false;
    // Text on a path draws along another element's outline: its box is not the layout's.
    if (text_path_child(node)) return false;
    TextEngine& engine = shared_text_engine();
    if (!engine.is_usable()) return false;
    Style style;
    Ctx ctx;
    RenderStats stats;
    ctx.stats = &stats;
    bool in_svg = false;
    for (const Node* n : chain) {
        if (!n->is_element()) continue;
        if (!in_svg) {
            in_svg = true;
            ctx.viewport_width = n->attr_number("width", 0);
            ctx.viewport_height = n->attr_number("height", 0);
        }
        Style next;
        cascade_style(next, style, *n);
        style = std::move(next);
    }
    std::vector<TextChunk> chunks;
    layout_text_element(ctx, node, style, chunks);
    Rect out;
    for (const TextChunk& chunk : chunks) {
        double largest = 0;
        for (const DrawnTextBlock& run : chunk.spans) {
            if (!run.dx.empty() || !run.dy.empty()) return false;
            largest = std::max(largest, run.font.size);
        }
        Rect b = text_chunks_bounds(&engine, {chunk});
        if (b.is_empty()) continue;
        // Superscripts, subscripts, skew and spacing move ink a fraction of the size beyond
        // the measured advance box; a margin of one size keeps the box from being too small.
        b.left -= largest;
        b.top -= largest;
        b.right += largest;
        b.bottom += largest;
        out.unite(rotated_box(b, chunk.rotation, chunk.x, chunk.y));
    }
    if (out.is_empty() || !std::isfinite(out.left) || !std::isfinite(out.right)) return false;
    box = out;
    return true;
}

bool measure_text_bounds(const Node& root, const Node& node, Rect& box) {
    AncestorIndex index;
    index.root = &root;
    std::vector<const Node*> chain;
    return index.chain(node, chain) && measure_text_bounds_in_chain(root, node, chain, box);
}

void install_text_bounds_hooks() {
    set_text_bounds_hook(&measure_text_bounds);
    set_text_bounds_chain_hook(&measure_text_bounds_in_chain);
}

}  // namespace svgscene
