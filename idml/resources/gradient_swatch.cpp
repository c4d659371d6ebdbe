// Reading gradient swatches and their proxy SVG definitions, placement and comparison.
#include "idml/resources/gradient_swatch.h"

#include <algorithm>
#include <cmath>

#include "idml/resources/colour_conversion.h"
#include "idml/resources/swatch_colour.h"
#include "idml/resources/swatch_lookup.h"

namespace idml {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct StopPaint {
    std::string color;
    bool none = false;
};

// A stop colour that does not resolve shows as black; one that means no paint as white.
StopPaint stop_paint(DocModel& model, const std::string& stop_color) {
    StopPaint p;
    bool none = false;
    if (!swatch_rgb(model, stop_color, 1, p.color, none)) {
        p.color = "#000000";
    } else if (none) {
        p.none = true;
        p.color = "#ffffff";
    }
    return p;
}

bool is_gradient_stop(const svgscene::Node& child) {
    return child.is_element() && resource_local_name(child) == "GradientStop";
}

double svg_number(const svgscene::Node& node, const char* name, double fallback) {
    return resource_number_attr(node, name, fallback);
}

}  // namespace

bool read_gradient(DocModel& model, const std::string& self, proxy::GradientSpec& spec) {
    const svgscene::Node* node = find_resource_element(model, self);
    if (!node || resource_local_name(*node) != "Gradient") return false;
    spec.radial = node->attr("Type") == "Radial";
    spec.stops.clear();
    for (const svgscene::Node& child : node->children) {
        if (!is_gradient_stop(child)) continue;
        proxy::GradientSpecStop stop;
        stop.location = resource_number_attr(child, "Location", 0);
        stop.midpoint = resource_number_attr(child, "Midpoint", 50);
        stop.stop_color = child.attr("StopColor");
        StopPaint paint = stop_paint(model, stop.stop_color);
        stop.color = std::move(paint.color);
        stop.none = paint.none;
        spec.stops.push_back(std::move(stop));
    }
    return !spec.stops.empty();
}

std::vector<SvgGradientStop> gradient_svg_stops(DocModel& model, const svgscene::Node& gradient) {
    std::vector<SvgGradientStop> stops;
    for (const svgscene::Node& child : gradient.children) {
        if (!is_gradient_stop(child)) continue;
        SvgGradientStop stop;
        stop.offset = std::clamp(resource_number_attr(child, "Location", 0) / 100, 0.0, 1.0);
        stop.midpoint = std::clamp(resource_number_attr(child, "Midpoint", 50), 0.0, 100.0);
        StopPaint paint = stop_paint(model, child.attr("StopColor"));
        stop.color = std::move(paint.color);
        stop.none = paint.none;
        stop.opacity = paint.none ? 0 : 1;
        stops.push_back(std::move(stop));
    }
    return stops;
}

void gradient_to_svg(std::string& out, const std::string& id, const proxy::GradientSpec& spec,
                     const GradientGeometry& geometry, const Rect& bounds) {
    std::vector<SvgGradientStop> stops;
    stops.reserve(spec.stops.size());
    for (const proxy::GradientSpecStop& s : spec.stops) {
        SvgGradientStop stop;
        stop.offset = std::clamp(s.location / 100, 0.0, 1.0);
        stop.midpoint = std::clamp(s.midpoint, 0.0, 100.0);
        stop.none = s.none;
        stop.color = s.none ? "#ffffff" : (s.color.empty() ? "#000000" : s.color);
        stop.opacity = s.none ? 0 : 1;
        stops.push_back(std::move(stop));
    }
    GradientGeometry g = geometry;
    if (!(g.length > 0))
        default_gradient_geometry(bounds, spec.radial, g.angle, g.start_x, g.start_y, g.length);
    out = gradient_definition_svg(id, spec.radial, g.start_x, g.start_y, g.length, g.angle,
                                  g.hilite_length, g.hilite_angle, stops);
}

bool gradient_from_svg(const svgscene::Node& element, proxy::GradientSpec& spec,
                       GradientGeometry& geometry) {
    const std::string kind = resource_local_name(element);
    if (kind != "linearGradient" && kind != "radialGradient") return false;
    spec.radial = kind == "radialGradient";
    spec.stops.clear();
    geometry = GradientGeometry{};
    for (const svgscene::Node& child : element.children) {
        if (!child.is_element() || resource_local_name(child) != "stop") continue;
        if (child.attr("data-ovra-derived") == "midpoint") continue;
        proxy::GradientSpecStop stop;
        stop.location = std::clamp(svg_number(child, "offset", 0) * 100, 0.0, 100.0);
        stop.midpoint = svg_number(child, "data-idml-midpoint", 50);
        int r = 0, g = 0, b = 0;
        stop.color = parse_hex_rgb(child.attr("stop-color"), r, g, b) ? rgb_hex(r, g, b)
                                                                      : "#000000";
        if (svg_number(child, "stop-opacity", 1) <= 0) {
            stop.none = true;
            stop.color = "#ffffff";
        }
        spec.stops.push_back(std::move(stop));
    }
    if (spec.stops.empty()) return false;
    spec.stops.front().midpoint = 50;
    if (spec.radial) {
        const double cx = svg_number(element, "cx", 0), cy = svg_number(element, "cy", 0);
        geometry.start_x = cx;
        geometry.start_y = cy;
        geometry.length = svg_number(element, "r", 0);
        if (element.attr_opt("fx").present || element.attr_opt("fy").present) {
            const double fx = svg_number(element, "fx", cx), fy = svg_number(element, "fy", cy);
            geometry.hilite_length = std::hypot(fx - cx, fy - cy);
            if (geometry.hilite_length > 1e-9)
                geometry.hilite_angle = std::atan2(-(fy - cy), fx - cx) * 180 / kPi;
        }
    } else {
        const double x1 = svg_number(element, "x1", 0), y1 = svg_number(element, "y1", 0);
        const double x2 = svg_number(element, "x2", 0), y2 = svg_number(element, "y2", 0);
        geometry.start_x = x1;
        geometry.start_y = y1;
        geometry.length = std::hypot(x2 - x1, y2 - y1);
        if (geometry.length > 1e-9) geometry.angle = std::atan2(-(y2 - y1), x2 - x1) * 180 / kPi;
    }
    return true;
}

void default_gradient_geometry(const Rect& bounds, bool radial, double angle, double& start_x,
                               double& start_y, double& length) {
    const double x = bounds.x, y = bounds.y, w = bounds.width, h = bounds.height;
    const double c = std::cos(angle * kPi / 180), s = std::sin(angle * kPi / 180);
    double extent = std::fabs(w * c) + std::fabs(h * s);
    if (!(extent > 0)) extent = std::max(w, h);
    if (radial) {
        start_x = x + w / 2;
        start_y = y + h / 2;
        length = extent / 2;
        return;
    }
    const double corners[4][2] = {{x, y}, {x, y + h}, {x + w, y}, {x + w, y + h}};
    int best = 0;
    auto projection = [&](int i) { return corners[i][0] * c - corners[i][1] * s; };
    for (int i = 1; i < 4; ++i) {
        const double p = projection(i), bp = projection(best);
        if (p < bp - 1e-9) {
            best = i;
        } else if (std::fabs(p - bp) <= 1e-9) {
            // Ties go to the lower corner, then the left one.
            const double dy = corners[i][1] - corners[best][1];
            if (dy > 1e-9 || (std::fabs(dy) <= 1e-9 && corners[i][0] < corners[best][0] - 1e-9))
                best = i;
        }
    }
    start_x = corners[best][0];
    start_y = corners[best][1];
    length = extent;
}

bool same_gradient(const proxy::GradientSpec& a, const proxy::GradientSpec& b) {
    if (a.radial != b.radial || a.stops.size() != b.stops.size()) return false;
    for (std::size_t i = 0; i < a.stops.size(); ++i) {
        const proxy::GradientSpecStop& p = a.stops[i];
        const proxy::GradientSpecStop& q = b.stops[i];
        if (p.none != q.none) return false;
        if (!p.none && p.color != q.color) return false;
        if (std::fabs(p.location - q.location) > 1e-6) return false;
        if (std::fabs(p.midpoint - q.midpoint) > 1e-6) return false;
    }
    return true;
}

}  // namespace idml
