// Font property readers, area font requests and widths, entity decoding and trimmed lower case.
#include "text/shaping/text_properties.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "svgscene/core/xml_escape.h"
#include "text/composer/spacing_values.h"
#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// White space removed and ASCII lower-cased.
std::string squeezed_lower(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!is_space(c)) out += char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool css_wide_keyword(const std::string& text) {
    const std::string s = squeezed_lower(text);
    return s == "normal" || s == "initial" || s == "inherit" || s == "unset" || s == "revert" ||
           s == "none";
}

struct Entry {
    std::string tag;
    std::string value;
};

std::vector<Entry> entries(const std::string& text) {
    std::vector<Entry> out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skip_space = [&] {
        while (i < n && is_space(text[i])) ++i;
    };
    while (i < n) {
        const std::size_t before = i;
        Entry e;
        skip_space();
        if (i < n && (text[i] == '"' || text[i] == '\'')) {
            const char q = text[i++];
            const std::size_t close = text.find(q, i);
            const std::size_t stop = close == std::string::npos ? n : close;
            e.tag = text.substr(i, stop - i);
            i = close == std::string::npos ? n : close + 1;
        } else {
            while (i < n && !is_space(text[i]) && text[i] != ',') e.tag += text[i++];
        }
        skip_space();
        while (i < n && !is_space(text[i]) && text[i] != ',') e.value += text[i++];
        skip_space();
        if (i < n && text[i] == ',') ++i;
        if (e.tag.size() == 4) out.push_back(std::move(e));
        if (i == before) ++i;  // never stalls
    }
    return out;
}

std::uint32_t pack(const std::string& tag) {
    std::uint32_t t = 0;
    for (char c : tag) t = (t << 8) | static_cast<unsigned char>(c);
    return t;
}

bool ascii_iequal(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return i == a.size() && !b[i];
}

constexpr struct {
    const char* name;
    int width_class;
    double percent;
} kStretch[] = {{"ultra-condensed", 1, 50},  {"extra-condensed", 2, 62.5}, {"condensed", 3, 75},
                {"semi-condensed", 4, 87.5}, {"normal", 5, 100},          {"semi-expanded", 6, 112.5},
                {"expanded", 7, 125},        {"extra-expanded", 8, 150},  {"ultra-expanded", 9, 200}};

int weight_from_text(const std::string& w) {
    if (w == "bold" || w == "bolder" || w == "700") return 700;
    if (w.empty()) return 400;
    const long v = std::atol(w.c_str());
    return v > 0 ? int(v) : 400;
}

}  // namespace

std::vector<FeatureSetting> parse_font_feature_settings(const std::string& text) {
    std::vector<FeatureSetting> out;
    if (text.empty() || css_wide_keyword(text)) return out;
    for (const Entry& e : entries(text)) {
        long v = 1;
        if (e.value.empty()) {
            v = 1;
        } else if (ascii_iequal(e.value, "off")) {
            v = 0;
        } else if (ascii_iequal(e.value, "on")) {
            v = 1;
        } else {
            char* end = nullptr;
            v = std::strtol(e.value.c_str(), &end, 10);
            if (end == e.value.c_str()) continue;
        }
        if (v < 0 || v > INT32_MAX) continue;
        const std::uint32_t tag = pack(e.tag);
        bool found = false;
        for (FeatureSetting& f : out) {
            if (f.tag == tag) {
                f.value = std::int32_t(v);
                found = true;
            }
        }
        if (!found) out.push_back({tag, std::int32_t(v)});
    }
    return out;
}

std::vector<VariationSetting> parse_font_variation_settings(const std::string& text) {
    std::vector<VariationSetting> out;
    if (text.empty() || css_wide_keyword(text)) return out;
    for (const Entry& e : entries(text)) {
        bool printable = true;
        for (char c : e.tag) printable = printable && c >= 0x20 && c <= 0x7E;
        if (!printable || e.value.empty()) continue;
        char* end = nullptr;
        const double v = std::strtod(e.value.c_str(), &end);
        if (end == e.value.c_str()) continue;
        const std::uint32_t tag = pack(e.tag);
        bool found = false;
        for (VariationSetting& s : out) {
            if (s.tag == tag) {
                s.value = float(v);
                found = true;
            }
        }
        if (!found) out.push_back({tag, float(v)});
    }
    return out;
}

bool parse_font_stretch(const std::string& text, int& width_class, double& percent) {
    const std::string s = squeezed_lower(text);
    if (s.empty()) return false;
    for (const auto& row : kStretch) {
        if (s == row.name) {
            width_class = row.width_class;
            percent = row.percent;
            return true;
        }
    }
    if (s.back() != '%') return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !(v > 0)) return false;
    int best = 1;
    double best_distance = INFINITY;
    for (const auto& row : kStretch) {
        const double d = std::fabs(row.percent - v);
        if (d < best_distance) {  // the lower class keeps a tie
            best_distance = d;
            best = row.width_class;
        }
    }
    width_class = best;
    percent = v;
    return true;
}

TextFont text_font_from_area(const AreaFont& a) {
    TextFont f;
    f.family = a.family.empty() ? "Sans" : a.family;
    f.size = a.size;
    f.weight = weight_from_text(a.weight);
    f.style = a.style == "italic" ? 1 : a.style == "oblique" ? 2 : 0;
    f.letter_spacing = letter_spacing_px(a);
    f.word_spacing = word_spacing_px(a);
    if (!a.stretch.empty()) parse_font_stretch(a.stretch, f.width_class, f.stretch);
    if (!a.variation_settings.empty())
        for (const VariationSetting& v : parse_font_variation_settings(a.variation_settings))
            f.variations.emplace_back(v.tag, v.value);
    f.horizontal_scale = a.horizontal_scale;
    f.kerning = a.kerning;
    f.optical_kerning = a.optical_kerning;
    f.leading_offset =
        std::isfinite(a.kern_value) && a.kern_value != 0 ? a.kern_value * a.size / 1000 : 0;
    if (!a.feature_settings.empty())
        for (const FeatureSetting& s : parse_font_feature_settings(a.feature_settings))
            f.features.emplace_back(s.tag, std::uint32_t(s.value));
    return f;
}

void apply_case_transform(std::string& text, int transform) {
    if (transform == 1) {
        for (char& c : text)
            if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    } else if (transform == 2) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
}

std::vector<SmallCapsPiece> small_caps_pieces(const std::string& text) {
    std::vector<SmallCapsPiece> out;
    for (char c : text) {
        const bool small = c >= 'a' && c <= 'z';
        if (out.empty() || out.back().small != small) out.push_back({{}, small});
        out.back().text += small ? char(c - 'a' + 'A') : c;
    }
    return out;
}

double small_caps_factor(double scale_percent) {
    return scale_percent > 0 ? scale_percent / 100 : 0.7;
}

double area_measure_text(const TextEngine* engine, const std::string& text, const AreaFont& a) {
    if (!engine || !engine->is_usable() || text.empty()) return 0;
    TextFont request = text_font_from_area(a);
    if (a.case_transform == 0 && !a.small_caps) return engine->text_width(text, request);
    std::string t = text;
    apply_case_transform(t, a.case_transform);
    if (!a.small_caps) return engine->text_width(t, request);
    TextFont small = request;
    small.size *= small_caps_factor(a.small_caps_scale);
    double width = 0;
    bool first = true;
    for (const SmallCapsPiece& p : small_caps_pieces(t)) {
        TextFont f = p.small ? small : request;
        if (!first) f.leading_offset = 0;
        first = false;
        width += engine->text_width(p.text, f);
    }
    return width;
}

std::string decode_xml_entities(const std::string& text) {
    if (text.find('&') == std::string::npos) return text;
    return decode_attribute_value(text);
}

}  // namespace svgscene
