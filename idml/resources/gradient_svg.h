#pragma once
// Gradients as SVG paint servers of the proxy SVG: the text of a linearGradient or
// radialGradient element from a geometry and stops, with IDML's per-stop midpoints kept as
// derived stops, and the rule by which Self values become scene ids. Used by the gradient
// swatch code and the page-item paint reader. Pure functions.

#include <string>
#include <vector>

namespace idml {

struct SvgGradientStop {
    double offset = 0;       // 0..1
    std::string color;       // "#rrggbb"
    double opacity = 1;      // 1, or 0 for a no-paint stop (not written)
    bool none = false;       // the stop colour is no paint
    double midpoint = 50;    // percent from the previous stop where the mix is even
    bool derived = false;    // inserted by the midpoint expansion
};

// The complete element text, ending with a line break. Angles in degrees, counter-clockwise
// with y pointing down; a radial gradient is centred on (x, y) with radius `length`.
[[nodiscard]] std::string gradient_definition_svg(const std::string& id, bool radial, double x,
                                                  double y, double length, double angle,
                                                  double hilite_length, double hilite_angle,
                                                  const std::vector<SvgGradientStop>& stops);

// Before every stop whose midpoint is not even, a derived stop in the two neighbours' mean
// colour at the midpoint's offset.
[[nodiscard]] std::vector<SvgGradientStop> expand_midpoints(
    const std::vector<SvgGradientStop>& stops);
[[nodiscard]] SvgGradientStop midpoint_stop(const SvgGradientStop& before,
                                            const SvgGradientStop& after);

// Letters, digits, "-" and "_" stay; every other byte becomes "_" (same length).
[[nodiscard]] std::string sanitize_id(const std::string& text);

}  // namespace idml
