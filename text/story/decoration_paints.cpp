// Swatch paints, tints toward white, stroke style kinds and the column rule of a text frame.
#include "text/story/decoration_paints.h"

#include <algorithm>
#include <cmath>

#include "idml/resources/swatch_colour.h"
#include "text/story/story_numbers.h"

namespace idml::proxy {

namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

}  // namespace

std::string tint_color_text(const std::string& color, double tint) {
    if (!std::isfinite(tint) || tint < 0 || tint >= 100 || color.size() != 7 || color[0] != '#')
        return color;
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = hex_digit(color[1 + 2 * i]);
        const int lo = hex_digit(color[2 + 2 * i]);
        // Not a colour text the swatch lookup makes: leave it as it came.
        if (hi < 0 || lo < 0) return color;
        channels[i] = hi * 16 + lo;
    }
    const double t = tint / 100;
    static const char kDigits[] = "0123456789abcdef";
    std::string out = "#";
    for (const int c : channels) {
        const double v = std::round(255 + t * (c - 255));
        const int b = static_cast<int>(std::clamp(v, 0.0, 255.0));
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string swatch_paint(DocModel& model, const std::string& swatch, double tint) {
    if (swatch.empty() || swatch == "Text Color") return "";
    std::string hex;
    bool none = false;
    if (!swatch_rgb_full(model, swatch, hex, none) || none) return "none";
    return tint_color_text(hex, tint);
}

std::vector<double> parse_number_list(const std::string& text) {
    std::vector<double> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_separator(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_separator(text[i])) ++i;
        if (i == start) break;
        double value = 0;
        if (parse_finite_number(text.substr(start, i - start), value)) out.push_back(value);
    }
    return out;
}

ColumnRuleAttrs column_rule_attrs(DocModel& model, const TextFrameOptions& options) {
    ColumnRuleAttrs out;
    out.on = options.column_rule_override;
    out.width = options.column_rule_stroke_width;
    out.tint = options.column_rule_stroke_tint;
    out.overprint = options.column_rule_overprint_override;
    out.inset_chain = options.column_rule_inset_chain_override;
    if (!options.column_rule_stroke_color.empty()) out.color = options.column_rule_stroke_color;
    if (!options.column_rule_stroke_type.empty()) out.type = options.column_rule_stroke_type;
    out.paint = swatch_paint(model, out.color, out.tint);
    // A column rule has no text colour to fall back on.
    if (out.paint.empty()) out.paint = "#000000";
    out.stroke_kind = model.stroke_style_kind(out.type, out.dash);
    return out;
}

}  // namespace idml::proxy

namespace idml {

std::int32_t DocModel::stroke_style_kind(const std::string& reference,
                                         std::vector<double>& pattern) {
    using namespace proxy;
    pattern.clear();
    if (reference.empty()) return kStrokeSolid;
    const svgscene::Node* element = resolve(find_self_checked(reference));
    if (!element) {
        return reference.size() >= 5 && reference.find("Solid") != std::string::npos
                   ? kStrokeSolid
                   : kStrokeOther;
    }
    const std::string_view name = svgscene::local_name(element->name);
    if (name == "DashedStrokeStyle" || name == "DottedStrokeStyle") {
        pattern = parse_number_list(element->attr(name == "DashedStrokeStyle" ? "DashArray" : "DotArray"));
        return pattern.empty() ? kStrokeSolid : kStrokeDashed;
    }
    if (name == "StripedStrokeStyle") {
        pattern = parse_number_list(element->attr("StripeArray"));
        if (pattern.size() >= 2 && pattern.size() % 2 == 0) return kStrokeStriped;
        pattern.clear();
        return kStrokeSolid;
    }
    const std::string style_name = element->attr("Name");
    if (style_name == "$ID/Solid" || style_name == "Solid") return kStrokeSolid;
    return reference == "StrokeStyle/$ID/Solid" ? kStrokeSolid : kStrokeOther;
}

}  // namespace idml
