// Writing gradient paint servers of the proxy SVG.
#include "idml/resources/gradient_svg.h"

#include <cmath>

#include "idml/package/new_document/new_document_services.h"
#include "idml/package/xml_text.h"
#include "idml/resources/colour_conversion.h"

namespace idml {
namespace {

constexpr double kPi = 3.14159265358979323846;

// One blank, the name, "=" and the quoted value. Values are escaped so that an id or colour
// text that is not what its writer promised cannot break out of the attribute.
void put_attr(std::string& out, const char* name, const std::string& value) {
    out += ' ';
    out += name;
    out += "=\"";
    append_xml_escaped(out, value, XmlEscapeSet::MarkupAndQuote);
    out += '"';
}

void put_number(std::string& out, const char* name, double value) {
    put_attr(out, name, format_number_g(value));
}

}  // namespace

std::string gradient_definition_svg(const std::string& id, bool radial, double x, double y,
                                    double length, double angle, double hilite_length,
                                    double hilite_angle,
                                    const std::vector<SvgGradientStop>& stops) {
    const char* tag = radial ? "radialGradient" : "linearGradient";
    std::string out = "    <";
    out += tag;
    put_attr(out, "id", id);
    put_attr(out, "gradientUnits", "userSpaceOnUse");
    if (radial) {
        put_number(out, "cx", x);
        put_number(out, "cy", y);
        put_number(out, "r", length);
        if (std::fabs(hilite_length) > 1e-9 && length > 0) {
            const double h = hilite_angle * kPi / 180;
            double dx = hilite_length * std::cos(h);
            double dy = -hilite_length * std::sin(h);
            const double distance = std::sqrt(dx * dx + dy * dy);
            // SVG needs the focus inside the circle.
            if (distance > 0.99 * length) {
                const double scale = 0.99 * length / distance;
                dx *= scale;
                dy *= scale;
            }
            put_number(out, "fx", x + dx);
            put_number(out, "fy", y + dy);
        }
    } else {
        const double a = angle * kPi / 180;
        put_number(out, "x1", x);
        put_number(out, "y1", y);
        put_number(out, "x2", x + length * std::cos(a));
        put_number(out, "y2", y - length * std::sin(a));
    }
    out += ">\n";
    for (const SvgGradientStop& stop : expand_midpoints(stops)) {
        out += "      <stop";
        put_number(out, "offset", stop.offset);
        put_attr(out, "stop-color", stop.color);
        if (stop.none) put_attr(out, "stop-opacity", "0");
        if (stop.derived) put_attr(out, "data-ovra-derived", "midpoint");
        else if (std::fabs(stop.midpoint - 50) > 1e-9) put_number(out, "data-idml-midpoint", stop.midpoint);
        out += "/>\n";
    }
    out += "    </";
    out += tag;
    out += ">\n";
    return out;
}

std::vector<SvgGradientStop> expand_midpoints(const std::vector<SvgGradientStop>& stops) {
    std::vector<SvgGradientStop> out;
    out.reserve(stops.size() * 2);
    for (std::size_t j = 0; j < stops.size(); ++j) {
        if (j >= 1) {
            const SvgGradientStop& before = stops[j - 1];
            const SvgGradientStop& after = stops[j];
            const double span = after.offset - before.offset;
            if (span > 1e-9 && std::fabs(after.midpoint - 50) > 1e-9) {
                SvgGradientStop mid = midpoint_stop(before, after);
                mid.offset = before.offset + after.midpoint / 100 * span;
                out.push_back(std::move(mid));
            }
        }
        out.push_back(stops[j]);
    }
    return out;
}

SvgGradientStop midpoint_stop(const SvgGradientStop& before, const SvgGradientStop& after) {
    int a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
    if (!parse_hex_rgb(before.color, a[0], a[1], a[2])) a[0] = a[1] = a[2] = 0;
    if (!parse_hex_rgb(after.color, b[0], b[1], b[2])) b[0] = b[1] = b[2] = 0;
    SvgGradientStop mid;
    mid.color = rgb_hex((a[0] + b[0]) / 2.0, (a[1] + b[1]) / 2.0, (a[2] + b[2]) / 2.0);
    mid.none = false;
    mid.midpoint = 50;
    mid.derived = true;
    return mid;
}

std::string sanitize_id(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!keep) c = '_';
    }
    return out;
}

}  // namespace idml
