#pragma once
// Turning a `text` element and its `tspan`s into anchored chunks of styled runs for the text
// engine: the positioning rules (x, y, dx, dy, rotate), the run record with its paints, and the
// attribute readers the text engine shares for its own dx/dy handling.

#include <cstdint>
#include <string>
#include <vector>

#include "render/render_context.h"
#include "render/style.h"
#include "svgscene/core/node.h"
#include "text/shaping/text_chunk.h"
#include "text/shaping/text_chunks.h"

namespace svgscene {

// The running state of one layout walk.
struct TextPosition {
    double x = 0;
    double y = 0;
    double chunk_baseline = 0;
    double pending_offset = 0;  // horizontal offset waiting for the next run
    CharOffsetState offsets;    // per-character dx/dy lists in force and the next index
};

// Appends chunks and runs for `element` (a text, tspan or textPath) and its descendants.
// Nesting spends the pass's depth budget: tspans below the limit are left out with its note.
void layout_text(Ctx& ctx, const Node& element, const Style& style,
                 std::vector<TextChunk>& chunks, int& current, TextPosition& pos);

// A whole text element laid out from its own x and y (0 when absent) into `chunks`.
void layout_text_element(Ctx& ctx, const Node& element, const Style& style,
                         std::vector<TextChunk>& chunks);

[[nodiscard]] DrawnTextBlock make_text_run(Ctx& ctx, const Node& text_node, const Style& style);
[[nodiscard]] gfx::Paint text_fill_paint(Ctx& ctx, const Style& style);
[[nodiscard]] gfx::Paint text_stroke_paint(Ctx& ctx, const Style& style);
// Null for none (a reference that is no gradient is noted "text-gradient").
[[nodiscard]] std::shared_ptr<const gfx::Shader> text_gradient_shader(Ctx& ctx,
                                                                      const std::string& id);

// The attribute holds at least two numbers.
[[nodiscard]] bool has_number_list_attr(const Node& node, std::string_view name);
// A length: "%" against `percent_basis`, em units against `em`; absent or empty gives 0.
[[nodiscard]] double length_attr(const Node& node, std::string_view name, double em,
                                 double percent_basis);
// Each white-space or comma separated token as `length_attr` converts it.
[[nodiscard]] std::vector<double> length_list_attr(const Node& node, std::string_view name,
                                                   double em, double percent_basis);
// Names other pieces use for the same readers.
[[nodiscard]] inline bool has_length_list(const Node& node, std::string_view name) {
    return has_number_list_attr(node, name);
}


}  // namespace svgscene
