#pragma once
// Arrowheads at the ends of open paths: the shape of each named arrowhead at a size (open and
// filled arrows, circles, squares, a bar), how far the stroke stops short of the end for it, and
// the marker definition that draws it in the item's own coordinates.

#include <string>

namespace idml::proxy {

struct ArrowheadShape {
    bool has_content = false;
    double trim = 0;
    std::string content;  // one element line indented by six blanks
};

// Nothing for an empty name, "None", an unknown name or a size that is not above 0.
[[nodiscard]] ArrowheadShape arrowhead_shape(const std::string& name, double size, bool at_start,
                                             const std::string& colour);
// Moves the shape by its trim along the path direction (`shift` -1 at the start, +1 at the end).
void offset_arrowhead(ArrowheadShape& shape, double shift);
// "idmlarrow_" + sanitised Self + "_" + end ("start" or "end").
[[nodiscard]] std::string arrowhead_marker_id(const std::string& item_self, const char* end);
// The marker definition of one end, as defs lines.
[[nodiscard]] std::string arrowhead_marker_markup(const std::string& id, const ArrowheadShape& shape);

}  // namespace idml::proxy
