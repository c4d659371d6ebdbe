#pragma once
// How nodes composite with what lies below: blend-mode keywords, the node's layer blend mode,
// opacity, isolation and knockout, placed-graphic groups and which nodes may paint outside
// their bounds.

#include <string>

#include "gfx/paint.h"
#include "svgscene/core/node.h"

namespace svgscene {

// A mix-blend-mode keyword; false for "normal", empty and unknown keywords.
bool blend_mode_from_keyword(const std::string& text, gfx::BlendMode& mode);
// A data-ovra-blend (Porter-Duff) keyword; `none` set for "src-over" (no blend mode).
bool porter_duff_from_keyword(const std::string& text, gfx::BlendMode& mode, bool& none);
bool node_blend_mode(const Node& node, gfx::BlendMode& mode);
[[nodiscard]] double node_opacity(const Node& node);
[[nodiscard]] bool node_is_isolated(const Node& node);
[[nodiscard]] bool node_is_knockout(const Node& node);
[[nodiscard]] bool is_placed_graphic_group(const Node& node);
// The attribute's value, trimmed and lower-cased, is neither empty nor "none".
[[nodiscard]] bool attr_is_set(const Node& node, const char* name);
[[nodiscard]] bool may_paint_outside_bounds(const Node& node);
// The data-idml-link of the group's first image child that has one.
[[nodiscard]] std::string first_image_link(const Node& group);

}  // namespace svgscene
