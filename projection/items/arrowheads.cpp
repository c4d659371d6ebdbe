#include "projection/items/arrowheads.h"

#include <cmath>

#include "idml/resources/gradient_svg.h"

#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"

namespace idml::proxy {

namespace {

std::string n(double v) { return number_text(v); }

// ` name="value"` without escaping: every value here is a number or a paint text.
void attr(std::string& out, const char* name, const std::string& value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
}

ArrowheadShape open_arrow(double s, double dir, const std::string& colour, double a, double b, double c) {
    const double h = c + s;
    const double t = (s / 2) / (a / std::sqrt(a * a + 1));
    const double x = (-t - h * b) * dir;
    ArrowheadShape shape{true, t, "      <path"};
    attr(shape.content, "d", "M" + n(x) + "," + n(-h) + " L" + n(-t * dir) + ",0 L" + n(x) + "," + n(h));
    attr(shape.content, "fill", "none");
    attr(shape.content, "stroke", colour);
    attr(shape.content, "stroke-width", n(s));
    attr(shape.content, "stroke-linejoin", "miter");
    attr(shape.content, "stroke-miterlimit", "6");
    attr(shape.content, "stroke-linecap", "butt");
    shape.content += "/>\n";
    return shape;
}

enum class Filled { triangle, barbed, curved };

ArrowheadShape filled_arrow(double s, double dir, const std::string& colour, double a, double b, double c,
                            double trim_factor, double trim_add, Filled form) {
    const double length = b * std::sqrt(s) + a * s;
    const double r = length * c;
    const double t = trim_factor * s + trim_add;
    const double f = -length * dir;
    std::string d = "M0,0 L" + n(f) + "," + n(r);
    if (form == Filled::barbed) d += " L" + n(-t * dir) + ",0 L" + n(f) + "," + n(-r);
    else if (form == Filled::curved) d += " C" + n(f) + "," + n(r) + " " + n(-t * dir) + ",0 " + n(f) + "," + n(-r);
    else d += " L" + n(f) + "," + n(-r);
    d += " Z";
    ArrowheadShape shape{true, t, "      <path"};
    attr(shape.content, "d", d);
    attr(shape.content, "fill", colour);
    attr(shape.content, "stroke", "none");
    shape.content += "/>\n";
    return shape;
}

}  // namespace

ArrowheadShape arrowhead_shape(const std::string& name, double s, bool at_start, const std::string& colour) {
    if (name.empty() || name == "None" || !(s > 0) || !std::isfinite(s)) return {};
    const double dir = at_start ? -1 : 1;
    if (name == "SimpleArrowHead") return open_arrow(s, dir, colour, 0.363897, 2.74799, 1.71);
    if (name == "SimpleWideArrowHead") return open_arrow(s, dir, colour, 0.929755, 1.075552, 2.724);
    if (name == "TriangleArrowHead") return filled_arrow(s, dir, colour, 1.3738, 5.6382, 0.363897, 1.4621, 4, Filled::triangle);
    if (name == "TriangleWideArrowHead")
        return filled_arrow(s, dir, colour, 0.5376, 3.662, 0.929755, 0.73427, 3, Filled::triangle);
    if (name == "BarbedArrowHead") return filled_arrow(s, dir, colour, 1.3738, 5.6382, 0.363897, 1.4621, 4, Filled::barbed);
    if (name == "CurvedArrowHead") return filled_arrow(s, dir, colour, 1.3738, 5.6382, 0.363897, 1.4621, 4, Filled::curved);
    ArrowheadShape shape;
    shape.has_content = true;
    if (name == "CircleArrowHead" || name == "CircleSolidArrowHead") {
        const bool solid = name == "CircleSolidArrowHead";
        shape.trim = (solid ? 2 : 4.5) * s;
        shape.content = "      <circle";
        attr(shape.content, "cx", n((solid ? -2 : -2.5) * s * dir));
        attr(shape.content, "cy", "0");
        attr(shape.content, "r", n(2 * s));
        attr(shape.content, "fill", solid ? colour : "none");
        attr(shape.content, "stroke", solid ? "none" : colour);
        if (!solid) attr(shape.content, "stroke-width", n(s));
    } else if (name == "SquareArrowHead" || name == "SquareSolidArrowHead") {
        const bool solid = name == "SquareSolidArrowHead";
        shape.trim = (solid ? 2 : 4.5) * s;
        shape.content = "      <rect";
        attr(shape.content, "x", n(solid ? (at_start ? 0.0 : -4 * s) : (at_start ? 0.5 * s : -4.5 * s)));
        attr(shape.content, "y", n(-2 * s));
        attr(shape.content, "width", n(4 * s));
        attr(shape.content, "height", n(4 * s));
        attr(shape.content, "fill", solid ? colour : "none");
        attr(shape.content, "stroke", solid ? "none" : colour);
        if (!solid) attr(shape.content, "stroke-width", n(s));
    } else if (name == "BarArrowHead") {
        shape.trim = 0.5 * s;
        shape.content = "      <path";
        const std::string x = n(-0.5 * s * dir);
        attr(shape.content, "d", "M" + x + "," + n(-2.25 * s) + " L" + x + "," + n(2.25 * s));
        attr(shape.content, "fill", "none");
        attr(shape.content, "stroke", colour);
        attr(shape.content, "stroke-width", n(s));
        attr(shape.content, "stroke-linecap", "butt");
    } else {
        return {};
    }
    shape.content += "/>\n";
    return shape;
}

void offset_arrowhead(ArrowheadShape& shape, double shift) {
    if (!shape.has_content || !(shape.trim > 0)) return;
    shape.content = "      <g transform=\"translate(" + n(shape.trim * shift) + ",0)\">\n  " + shape.content + "      </g>\n";
}

std::string arrowhead_marker_id(const std::string& item_self, const char* end) {
    return "idmlarrow_" + sanitize_id(item_self) + "_" + end;
}

std::string arrowhead_marker_markup(const std::string& id, const ArrowheadShape& shape) {
    std::string markup = "    <marker";
    append_svg_attr(markup, "id", id);
    append_svg_attr(markup, "markerUnits", "userSpaceOnUse");
    append_svg_attr(markup, "markerWidth", "1");
    append_svg_attr(markup, "markerHeight", "1");
    append_svg_attr(markup, "refX", "0");
    append_svg_attr(markup, "refY", "0");
    append_svg_attr(markup, "orient", "auto");
    append_svg_attr(markup, "overflow", "visible");
    markup += ">\n" + shape.content + "    </marker>\n";
    return markup;
}

}  // namespace idml::proxy
