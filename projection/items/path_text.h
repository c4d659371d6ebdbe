#pragma once
// SVG path data read into an IDML path geometry (subpaths of anchor and direction points), the
// geometry of basic shapes, and the SVG matrix text of a transform. Shared by the projection
// writers and the readers that turn scene shapes back into IDML paths.

#include <string>

#include "idml/model/item_geometry.h"

namespace idml::proxy {

// Clears `out`; true when the whole text was read and at least one subpath was made. On a fault
// the subpaths finished before it stay in `out`. Every point it makes is finite.
bool parse_svg_path_into(const std::string& d, PathGeometry& out);

// "M x y", " L x y" and " C x1 y1 x2 y2 x y" segments, " Z" for closed subpaths, subpaths joined
// by one blank; empty subpaths are skipped. A subpath without an open flag counts as open.
[[nodiscard]] std::string path_data_text(const PathGeometry& geometry);

[[nodiscard]] PathGeometry line_path_geometry(double x1, double y1, double x2, double y2);
[[nodiscard]] PathGeometry ellipse_path_geometry(double cx, double cy, double rx, double ry);
[[nodiscard]] PathGeometry rect_path_geometry(double x, double y, double width, double height);

}  // namespace idml::proxy
