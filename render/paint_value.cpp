#include "render/paint_value.h"

#include <cmath>

namespace svgscene {

PaintValue parse_paint(const std::string& value) {
    PaintValue out;
    std::string t = trim_space(value);
    if (t.empty()) return out;
    std::string lower = lower_ascii(t);
    if (lower == "none") {
        out.none = true;
        return out;
    }
    if (lower == "currentcolor") {
        out.current_colour = true;
        return out;
    }
    if (lower.compare(0, 4, "url(") == 0) {
        std::size_t close = t.find(')');
        std::string inside = trim_space(t.substr(4, close == std::string::npos ? std::string::npos
                                                                               : close - 4));
        if (inside.size() >= 2 && (inside[0] == '"' || inside[0] == '\'')) {
            inside = inside.substr(1, inside.size() - 2);
        }
        if (!inside.empty() && inside[0] == '#') inside.erase(0, 1);
        out.reference = inside;
        if (close != std::string::npos) {
            std::string fallback = trim_space(t.substr(close + 1));
            if (!fallback.empty()) {
                if (lower_ascii(fallback) == "none") {
                    out.none = true;
                } else if (parse_color(fallback, out.colour)) {
                    out.has_colour = true;
                }
            }
        }
        return out;
    }
    if (parse_color(t, out.colour)) out.has_colour = true;
    return out;
}

std::string parse_marker_ref(const std::string& value) {
    PaintValue p = parse_paint(value);
    return p.none ? std::string() : p.reference;
}

bool has_url_paint(const Node& element) {
    for (const char* name : {"fill", "stroke", "style"}) {
        if (element.attr(name).find("url(") != std::string::npos) return true;
    }
    return false;
}

Argb color_with_opacity(Argb colour, double opacity) {
    if (!(opacity >= 0)) opacity = std::isnan(opacity) ? 0 : 0;
    if (opacity > 1) opacity = 1;
    auto alpha = static_cast<std::uint32_t>(std::lround((colour >> 24) * opacity));
    return (colour & 0x00FFFFFFu) | (alpha << 24);
}

}  // namespace svgscene
