#include "projection/text/paragraph_decorations.h"

#include <algorithm>

#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"

namespace idml::proxy {

namespace {

std::string point_text(double x, double y) { return number_text(x) + "," + number_text(y); }

// A radius that is not positive (or not a number) draws a square corner.
double clamped_radius(double r, double half_side) { return r > 0 ? std::min(half_side, r) : 0; }

void append_arc(std::string& d, double r, double x, double y) {
    d += "A" + point_text(r, r) + " 0 0 1 " + point_text(x, y);
}

// A named style the dash list cannot show (striped or any other non-solid one) is kept by name.
bool keeps_style_name(std::int32_t kind) { return kind == 2 || kind == 3; }

}  // namespace

std::string dash_array_text(std::int32_t kind, const std::vector<double>& dashes, double weight) {
    if (kind != 1 || dashes.empty()) return {};
    const double stand_in = weight > 0.01 ? weight : 0.01;
    std::string text;
    for (const double length : dashes) {
        if (!text.empty()) text += ',';
        text += number_text(length > 0 ? length : stand_in);
    }
    return text;
}

std::string rounded_rect_path(double x, double y, double w, double h, double top_left, double top_right,
                              double bottom_right, double bottom_left) {
    double half = std::min(w, h) / 2;
    if (!(half > 0)) half = 0;
    const double r0 = clamped_radius(top_left, half), r1 = clamped_radius(top_right, half);
    const double r2 = clamped_radius(bottom_right, half), r3 = clamped_radius(bottom_left, half);
    if (r0 == 0 && r1 == 0 && r2 == 0 && r3 == 0)
        return "M" + point_text(x, y) + "H" + number_text(x + w) + "V" + number_text(y + h) + "H" +
               number_text(x) + "Z";
    std::string d = "M" + point_text(x + r0, y) + "H" + number_text(x + w - r1);
    if (r1 > 0) append_arc(d, r1, x + w, y + r1);
    d += "V" + number_text(y + h - r2);
    if (r2 > 0) append_arc(d, r2, x + w - r2, y + h);
    d += "H" + number_text(x + r3);
    if (r3 > 0) append_arc(d, r3, x, y + h - r3);
    d += "V" + number_text(y + r0);
    if (r0 > 0) append_arc(d, r0, x + r0, y);
    return d + "Z";
}

bool append_border_side(std::string& out, const std::string& indent, const ParagraphBorder& border,
                        const std::string& dashes, const std::string& d, double weight) {
    if (!(weight > 0)) return false;
    out += indent + "  <path";
    append_svg_attr(out, "class", "ovra-idml-para-border");
    append_svg_attr(out, "d", d);
    append_svg_attr(out, "fill", "none");
    append_svg_attr(out, "stroke", border.paint);
    append_svg_attr(out, "stroke-width", number_text(weight));
    if (!dashes.empty()) append_svg_attr(out, "stroke-dasharray", dashes);
    if (dashes.empty() && (border.type.size() < 9 || border.type.find("$ID/Solid") == std::string::npos))
        append_svg_attr(out, "data-idml-stroke-style", border.type);
    out += " />\n";
    return true;
}

bool append_paragraph_rule(std::string& out, const std::string& indent, const ParagraphRule& rule,
                           const std::string& text_fill, double x0, double y, double x1) {
    if (!(rule.line_weight > 0) || !(x0 < x1)) return false;
    const std::string& colour = rule.paint.empty() ? text_fill : rule.paint;
    if (colour == "none") return false;
    out += indent + "  <path";
    append_svg_attr(out, "class", "ovra-idml-para-rule");
    append_svg_attr(out, "d", "M" + point_text(x0, y) + "H" + number_text(x1));
    append_svg_attr(out, "fill", "none");
    append_svg_attr(out, "stroke", colour);
    append_svg_attr(out, "stroke-width", number_text(rule.line_weight));
    const std::string dashes = dash_array_text(rule.stroke_kind, rule.dash, rule.line_weight);
    if (!dashes.empty()) append_svg_attr(out, "stroke-dasharray", dashes);
    if (keeps_style_name(rule.stroke_kind)) append_svg_attr(out, "data-idml-stroke-style", rule.type);
    out += " />\n";
    return true;
}

}  // namespace idml::proxy
