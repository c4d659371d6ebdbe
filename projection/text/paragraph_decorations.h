#pragma once
// Paragraph shading, borders, rules above and below, and the column rules of a text frame, as
// locked paths in groups written before the frame's `text` element. The story layout gives the
// boxes and spans in the frame's own space; these writers only turn them into paths.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "text/layout/story_layout.h"
#include "text/story/paragraph_rules.h"

namespace idml::proxy {

class ProxyProjector;

// The group of shading, borders and rules of the paragraphs the frame (at `frame_index` in the
// story's frames) shows, in the frame's space under `frame_transform`; nothing when no path
// would be drawn. Counts what it writes on the projector.
void project_paragraph_decorations(ProxyProjector& projector, const StoryLayout& story,
                                   const FrameLayout& frame, std::size_t frame_index,
                                   const Mat2x3& frame_transform, const std::string& indent,
                                   std::string& out);
// The group of the frame's column rules; nothing when it has none to draw.
void project_column_rules(ProxyProjector& projector, const FrameLayout& frame,
                          const Mat2x3& frame_transform, const std::string& indent, std::string& out);

// The `stroke-dasharray` text of a dashed or dotted stroke (kind 1) with a dash list: the
// lengths joined by commas, a length that is not positive standing in as the line weight (at
// least 0.01). Empty for every other kind and for an empty list.
[[nodiscard]] std::string dash_array_text(std::int32_t kind, const std::vector<double>& dashes,
                                          double weight);

// A rectangle as path data with a round arc at each corner of positive radius (top-left,
// top-right, bottom-right, bottom-left), no radius larger than half the shorter side.
[[nodiscard]] std::string rounded_rect_path(double x, double y, double w, double h, double top_left,
                                            double top_right, double bottom_right, double bottom_left);

// One border path of `d` at `weight`; false, with nothing written, when the weight is not
// positive. `dashes` is the border's dash_array_text.
bool append_border_side(std::string& out, const std::string& indent, const ParagraphBorder& border,
                        const std::string& dashes, const std::string& d, double weight);

// One rule from (x0, y) to (x1, y); a rule without its own colour takes `text_fill`. False, with
// nothing written, for a weight that is not positive, an empty span or the colour "none".
bool append_paragraph_rule(std::string& out, const std::string& indent, const ParagraphRule& rule,
                           const std::string& text_fill, double x0, double y, double x1);

}  // namespace idml::proxy
