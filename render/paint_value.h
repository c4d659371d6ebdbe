#pragma once
// The one parser of paint and reference values (none, currentColor, url(#id) with an optional
// fallback, a colour) and the opacity applied to a colour.

#include <string>

#include "render/values.h"
#include "svgscene/core/node.h"

namespace svgscene {

struct PaintValue {
    bool none = false;
    bool current_colour = false;
    std::string reference;  // the id without '#' and quotes
    bool has_colour = false;
    Argb colour = 0xFF000000u;
};

[[nodiscard]] PaintValue parse_paint(const std::string& value);
// The id of a marker property; empty for none or a value that names no reference.
[[nodiscard]] std::string parse_marker_ref(const std::string& value);
// The element's fill, stroke or style attribute contains "url(".
[[nodiscard]] bool has_url_paint(const Node& element);
// Alpha scaled by the opacity (clamped to 0..1), rounded; colour bytes unchanged.
[[nodiscard]] Argb color_with_opacity(Argb colour, double opacity);

}  // namespace svgscene
