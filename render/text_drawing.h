#pragma once
// Drawing a `text` element: its laid-out chunks cached with a recorded picture under the
// element's id and content signature, greeking of text too small to read, opacity layers, and
// the measurements (paint box, chunk bounds) that gradient paints over the text need.

#include <cstdint>
#include <string>
#include <vector>

#include "render/render_context.h"
#include "render/style.h"
#include "text/shaping/text_chunk.h"
#include "text/shaping/text_engine.h"

namespace svgscene {

void draw_text_chunks(Ctx& ctx, const Node& element, std::vector<TextChunk>& chunks,
                      TextEngine& engine, double scale, TextCacheEntry* entry);
// Grey bar over the chunk's x-height; false when nothing could be measured or drawn.
bool draw_greeked_chunk(Ctx& ctx, const TextChunk& chunk, TextEngine* engine);
// Text along the path a `textPath` names, with the paint box of that path; false (the element
// is then drawn from its other children) when the reference is empty, unknown or has no length.
bool draw_text_on_path(Ctx& ctx, const Node& element, const Style& style, const Node& text_path,
                       TextEngine& engine);

// A fill or stroke reference on the element or on a tspan below it (walked without recursion).
[[nodiscard]] bool text_needs_paint_box(const Node& element, const Style& style);
// The union of the chunks' boxes in the element's user space; empty without an engine.
[[nodiscard]] Rect text_chunks_bounds(const TextEngine* engine,
                                      const std::vector<TextChunk>& chunks);

// "data-ovra-nid" when present, else "#" and the node id.
[[nodiscard]] std::string text_cache_key(const Node& element);
// The square root of |det| of the 2×2 part; 1 when not finite or not positive.
[[nodiscard]] double matrix_scale(const Mat3& m);
// An image element or an element with an id anywhere below `node` (walked without recursion).
[[nodiscard]] bool subtree_has_image_or_id(const Node& node);
// The content signature of a text element for its cache entry: subtree, ancestors (through
// `ctx.ancestry_hash`) and every pass option that changes the look.
[[nodiscard]] std::uint64_t text_signature(const Ctx& ctx, const Node& element);

}  // namespace svgscene
