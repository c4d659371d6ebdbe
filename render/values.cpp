#include "render/values.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "foundation/c_locale_number.h"

namespace svgscene {
namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

double clamp01_nan_one(double v) {
    if (std::isnan(v) || v > 1) v = 1;
    return v < 0 ? 0 : v;
}

}  // namespace

std::string trim_space(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && is_space(text[b])) ++b;
    while (e > b && is_space(text[e - 1])) --e;
    return text.substr(b, e - b);
}

std::string lower_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string keyword(const std::string& text) { return lower_ascii(trim_space(text)); }

bool leading_number(const std::string& text, double& out) {
    char* end = nullptr;
    double v = qv::strtod_c(text.c_str(), &end);
    if (end == text.c_str()) return false;
    out = v;
    return true;
}

int hex_digit_value(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

int rgb_channel_byte(const std::vector<double>& values, const std::vector<bool>& percent_flags,
                     std::size_t index) {
    double v = values[index];
    if (percent_flags[index]) v = v / 100 * 255;
    if (!(v <= 255)) v = std::isnan(v) ? 0 : 255;
    if (v < 0) v = 0;
    return static_cast<int>(std::lround(v));
}

const std::unordered_map<std::string, std::uint32_t>& named_color_table() {
    static const std::unordered_map<std::string, std::uint32_t> table = {
        {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF},
        {"aquamarine", 0x7FFFD4}, {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC},
        {"bisque", 0xFFE4C4}, {"black", 0x000000}, {"blanchedalmond", 0xFFEBCD},
        {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
        {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00},
        {"chocolate", 0xD2691E}, {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED},
        {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C}, {"cyan", 0x00FFFF},
        {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
        {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9},
        {"darkkhaki", 0xBDB76B}, {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F},
        {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC}, {"darkred", 0x8B0000},
        {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
        {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1},
        {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493}, {"deepskyblue", 0x00BFFF},
        {"dimgray", 0x696969}, {"dimgrey", 0x696969}, {"dodgerblue", 0x1E90FF},
        {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0}, {"forestgreen", 0x228B22},
        {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF},
        {"gold", 0xFFD700}, {"goldenrod", 0xDAA520}, {"gray", 0x808080},
        {"grey", 0x808080}, {"green", 0x008000}, {"greenyellow", 0xADFF2F},
        {"honeydew", 0xF0FFF0}, {"hotpink", 0xFF69B4}, {"indianred", 0xCD5C5C},
        {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C},
        {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00},
        {"lemonchiffon", 0xFFFACD}, {"lightblue", 0xADD8E6}, {"lightcoral", 0xF08080},
        {"lightcyan", 0xE0FFFF}, {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3},
        {"lightgreen", 0x90EE90}, {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1},
        {"lightsalmon", 0xFFA07A}, {"lightseagreen", 0x20B2AA}, {"lightskyblue", 0x87CEFA},
        {"lightslategray", 0x778899}, {"lightslategrey", 0x778899}, {"lightsteelblue", 0xB0C4DE},
        {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32},
        {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000},
        {"mediumaquamarine", 0x66CDAA}, {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3},
        {"mediumpurple", 0x9370DB}, {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE},
        {"mediumspringgreen", 0x00FA9A}, {"mediumturquoise", 0x48D1CC},
        {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970}, {"mintcream", 0xF5FFFA},
        {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajowhite", 0xFFDEAD},
        {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000},
        {"olivedrab", 0x6B8E23}, {"orange", 0xFFA500}, {"orangered", 0xFF4500},
        {"orchid", 0xDA70D6}, {"palegoldenrod", 0xEEE8AA}, {"palegreen", 0x98FB98},
        {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5},
        {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F}, {"pink", 0xFFC0CB},
        {"plum", 0xDDA0DD}, {"powderblue", 0xB0E0E6}, {"purple", 0x800080},
        {"red", 0xFF0000}, {"rosybrown", 0xBC8F8F}, {"royalblue", 0x4169E1},
        {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460},
        {"seagreen", 0x2E8B57}, {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D},
        {"silver", 0xC0C0C0}, {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD},
        {"slategray", 0x708090}, {"slategrey", 0x708090}, {"snow", 0xFFFAFA},
        {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4}, {"tan", 0xD2B48C},
        {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347},
        {"turquoise", 0x40E0D0}, {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3},
        {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5}, {"yellow", 0xFFFF00},
        {"yellowgreen", 0x9ACD32},
    };
    return table;
}

bool parse_color(const std::string& text, Argb& out) {
    std::string t = trim_space(text);
    if (t.empty()) return false;
    std::string lower = lower_ascii(t);
    if (lower == "transparent") {
        out = 0;
        return true;
    }
    if (t[0] == '#') {
        std::size_t n = t.size() - 1;
        std::uint32_t ch[4] = {0, 0, 0, 255};
        if (n == 3 || n == 4) {
            for (std::size_t i = 0; i < n; ++i) {
                int d = hex_digit_value(t[1 + i]);
                if (d < 0) return false;
                ch[i] = static_cast<std::uint32_t>(d * 17);
            }
        } else if (n == 6 || n == 8) {
            for (std::size_t i = 0; i < n / 2; ++i) {
                int hi = hex_digit_value(t[1 + 2 * i]), lo = hex_digit_value(t[2 + 2 * i]);
                if (hi < 0 || lo < 0) return false;
                ch[i] = static_cast<std::uint32_t>(hi * 16 + lo);
            }
        } else {
            return false;
        }
        out = (ch[3] << 24) | (ch[0] << 16) | (ch[1] << 8) | ch[2];
        return true;
    }
    if (lower.compare(0, 3, "rgb") != 0) {
        const auto& table = named_color_table();
        auto it = table.find(lower);
        if (it == table.end()) return false;
        out = 0xFF000000u | it->second;
        return true;
    }
    std::size_t open = t.find('('), close = t.find(')');
    if (open == std::string::npos || close == std::string::npos) return false;
    std::string inside = close > open ? t.substr(open + 1, close - open - 1) : std::string();
    std::vector<double> values;
    std::vector<bool> percent;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = inside.find(',', start);
        bool last = comma == std::string::npos;
        std::string piece = trim_space(inside.substr(start, last ? std::string::npos : comma - start));
        if (!(last && piece.empty() && start > 0)) {
            double v = 0;
            leading_number(piece, v);
            values.push_back(v);
            percent.push_back(!piece.empty() && piece.back() == '%');
        }
        if (last) break;
        start = comma + 1;
    }
    if (values.size() < 3) return false;
    std::uint32_t alpha = 255;
    if (values.size() >= 4) {
        double a = values[3];
        if (percent[3]) a /= 100;
        a = clamp01_nan_one(a);
        alpha = static_cast<std::uint32_t>(std::lround(a * 255));
    }
    out = (alpha << 24) | (static_cast<std::uint32_t>(rgb_channel_byte(values, percent, 0)) << 16) |
          (static_cast<std::uint32_t>(rgb_channel_byte(values, percent, 1)) << 8) |
          static_cast<std::uint32_t>(rgb_channel_byte(values, percent, 2));
    return true;
}

double parse_number_or(const std::string& text, double fallback) {
    double v = fallback;
    leading_number(text, v);
    return v;
}

double parse_number_or_percent(const std::string& text, double fallback) {
    std::string t = trim_space(text);
    if (t.empty()) return fallback;
    double v = fallback;
    leading_number(t, v);
    if (t.back() == '%') v /= 100;
    return v;
}

double parse_opacity(const std::string& text, double fallback) {
    return clamp01_nan_one(parse_number_or_percent(text, fallback));
}

StyleDeclarations parse_style_declarations(const std::string& style_text) {
    StyleDeclarations out;
    std::size_t start = 0;
    while (start <= style_text.size()) {
        std::size_t semi = style_text.find(';', start);
        std::string piece = style_text.substr(start, semi == std::string::npos ? std::string::npos
                                                                               : semi - start);
        std::size_t colon = piece.find(':');
        if (colon != std::string::npos) {
            std::string name = keyword(piece.substr(0, colon));
            if (!name.empty()) out[name] = trim_space(piece.substr(colon + 1));
        }
        if (semi == std::string::npos) break;
        start = semi + 1;
    }
    return out;
}

double parse_length(const std::string& text, double em_size, double fallback) {
    std::string t;
    for (char c : text) {
        if (!is_space(c)) t.push_back(c);
    }
    t = lower_ascii(t);
    if (t.empty() || t.back() == '%') return fallback;
    double v = fallback;
    leading_number(t, v);
    auto ends = [&](const char* unit) {
        return t.size() >= 2 && t.compare(t.size() - 2, 2, unit) == 0;
    };
    if (ends("px")) return v;
    if (ends("pt")) return v * 96.0 / 72.0;
    if (ends("pc")) return v * 16;
    if (ends("in")) return v * 96;
    if (ends("cm")) return v * 96 / 2.54;
    if (ends("mm")) return v * 96 / 25.4;
    if (ends("em")) return v * em_size;
    if (ends("ex")) return v * em_size * 0.5;
    return v;
}

Argb read_lighting_color(const Node& node) {
    StyleDeclarations decl = parse_style_declarations(node.attr("style"));
    auto it = decl.find("lighting-color");
    std::string text = trim_space(it != decl.end() ? it->second : node.attr("lighting-color"));
    Argb out = 0xFFFFFFFFu;
    if (text.empty() || lower_ascii(text) == "currentcolor") return out;
    parse_color(text, out);
    return out;
}

}  // namespace svgscene
