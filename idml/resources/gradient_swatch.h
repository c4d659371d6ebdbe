#pragma once
// Gradient swatches: Gradient elements of Resources/Graphic.xml read into a spec, a spec turned
// into the proxy SVG's gradient definition and read back from it after a canvas edit, spec
// comparison, the default placement inside a page item, and the XML text of new Gradient
// swatches. Used by the page-item paint reader, the swatch commands and the write-back.

#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/resources/gradient_svg.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;

namespace proxy {

struct GradientSpecStop {
    double location = 0;     // percent along the gradient
    double midpoint = 50;    // percent from the previous stop where the mix is even
    std::string color;       // "#rrggbb"
    bool none = false;       // the stop colour is no paint
    std::string stop_color;  // the StopColor Self; empty when read from SVG
};

struct GradientSpec {
    bool radial = false;
    std::vector<GradientSpecStop> stops;
};

}  // namespace proxy

// Start (in the item's inner coordinates), length, angle in degrees (counter-clockwise, y down),
// and the highlight of a radial gradient. A length that is not positive means "not placed".
struct GradientGeometry {
    double start_x = 0;
    double start_y = 0;
    double length = 0;
    double angle = 0;
    double hilite_length = 0;
    double hilite_angle = 0;
};

// False, `spec` untouched, when the Self names no Gradient; false with no stops for a gradient
// without any.
bool read_gradient(DocModel& model, const std::string& self, proxy::GradientSpec& spec);
// The stops of a Gradient element as the SVG writer takes them.
[[nodiscard]] std::vector<SvgGradientStop> gradient_svg_stops(DocModel& model,
                                                              const svgscene::Node& gradient);
void gradient_to_svg(std::string& out, const std::string& id, const proxy::GradientSpec& spec,
                     const GradientGeometry& geometry, const Rect& bounds);
// False for an element that is not a gradient or holds no stop but derived ones.
bool gradient_from_svg(const svgscene::Node& element, proxy::GradientSpec& spec,
                       GradientGeometry& geometry);
// The start and length that span the bounds along the angle.
void default_gradient_geometry(const Rect& bounds, bool radial, double angle, double& start_x,
                               double& start_y, double& length);
[[nodiscard]] bool same_gradient(const proxy::GradientSpec& a, const proxy::GradientSpec& b);

// The Gradient element text with one GradientStop line per stop; `indent` goes before each stop
// line and, without its last tab, before the end tag.
[[nodiscard]] std::string gradient_swatch_xml(const std::string& self, const std::string& name,
                                              bool visible, const proxy::GradientSpec& spec,
                                              const std::vector<std::string>& stop_colors,
                                              const std::string& indent);
[[nodiscard]] std::string unnamed_gradient_xml(const std::string& self,
                                               const proxy::GradientSpec& spec,
                                               const std::vector<std::string>& stop_colors,
                                               const std::string& indent);
[[nodiscard]] std::string named_gradient_xml(const std::string& self, const std::string& name,
                                             const proxy::GradientSpec& spec,
                                             const std::vector<std::string>& stop_colors,
                                             const std::string& indent);
// "Gradient/" and the name with every "%" written as "%25".
[[nodiscard]] std::string gradient_self_for_name(const std::string& name);
// The Self stem of a gradient's stops: the Self without its "Gradient/" prefix.
[[nodiscard]] std::string gradient_stop_self_stem(const std::string& gradient_self);

}  // namespace idml
