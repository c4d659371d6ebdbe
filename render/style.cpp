#include "render/style.h"

#include <cmath>

#include "render/paint_value.h"
#include "render/render_helpers.h"
#include "text/shaping/text_properties.h"

namespace svgscene {
namespace {

bool flag_value(const std::string& v) {
    std::string k = keyword(v);
    return !(k == "0" || k == "false" || k == "none" || k.empty());
}

double leading_or(const std::string& text, double fallback) {
    double v = fallback;
    leading_number(text, v);
    return v;
}

void apply_paint(const std::string& value, const Style& style, bool& none, Argb& colour,
                 std::string& reference) {
    PaintValue p = parse_paint(value);
    none = p.none;
    reference.clear();
    if (none) return;
    if (!p.reference.empty()) {
        reference = p.reference;
    } else if (keyword(value) == "currentcolor") {
        colour = style.current_colour;
    }
    if (p.has_colour) colour = p.colour;
}

}  // namespace

const std::string* StyleSource::value(const std::string& name) const {
    auto it = declarations.find(name);
    if (it != declarations.end()) return &it->second;
    if (!element) return nullptr;
    const Attribute* a = element->find_attr(name);
    if (a && a->has_value) return &a->value;
    return nullptr;
}

int parse_font_weight(const std::string& value, int inherited) {
    std::string k = keyword(value);
    if (k.empty()) return inherited;
    if (k == "normal") return 400;
    if (k == "bold") return 700;
    if (k == "bolder") return std::min(inherited + 300, 900);
    if (k == "lighter") return std::max(inherited - 300, 100);
    double v = 0;
    if (!leading_number(k, v) || !std::isfinite(v)) return inherited;
    long r = std::lround(v);
    if (r < 1) return inherited;
    return static_cast<int>(std::min(r, 1000L));
}

bool parse_paint_order(const std::string& value, bool inherited) {
    std::string k = keyword(value);
    if (k.empty() || k == "inherit") return inherited;
    if (k == "normal") return false;
    std::size_t pos = 0;
    while (pos < k.size()) {
        while (pos < k.size() && std::isspace(static_cast<unsigned char>(k[pos]))) ++pos;
        std::size_t end = pos;
        while (end < k.size() && !std::isspace(static_cast<unsigned char>(k[end]))) ++end;
        std::string word = k.substr(pos, end - pos);
        pos = end;
        if (word.empty() || word == "markers") continue;
        return word == "stroke";
    }
    return false;
}

std::vector<double> parse_rule_numbers(const std::string& value) {
    std::vector<double> out;
    std::size_t pos = 0;
    while (pos < value.size()) {
        std::size_t end = value.find_first_of(" ,\t", pos);
        if (end == std::string::npos) end = value.size();
        double v = 0;
        if (end > pos && leading_number(value.substr(pos, end - pos), v) && std::isfinite(v)) {
            out.push_back(v);
        }
        pos = end + 1;
    }
    return out;
}

std::vector<float> parse_dash_array(const std::string& value) {
    std::vector<float> out;
    std::string k = keyword(value);
    if (k == "none" || k.empty()) return out;
    bool positive = false;
    for (double v : read_number_list(value)) {
        if (v < 0) return {};
        positive = positive || v > 0;
        out.push_back(static_cast<float>(v));
    }
    if (!positive) return {};
    if (out.size() % 2 == 1) {
        std::size_t n = out.size();
        for (std::size_t i = 0; i < n; ++i) out.push_back(out[i]);
    }
    return out;
}

void read_decoration_rule(const StyleSource& source, const std::string& prefix,
                          DecorationRule& rule) {
    if (const std::string* v = source.value(prefix + "color")) {
        std::string k = keyword(*v);
        Argb c = 0;
        if (k == "none") {
            rule.colour_set = true;
            rule.colour = 0;
        } else if (parse_color(k, c)) {
            rule.colour_set = true;
            rule.colour = c;
        }
    }
    if (const std::string* v = source.value(prefix + "gap")) {
        std::string k = keyword(*v);
        Argb c = 0;
        if (k == "none") {
            rule.gap_set = false;
        } else if (parse_color(k, c)) {
            rule.gap_set = true;
            rule.gap_colour = c;
        }
    }
    if (const std::string* v = source.value(prefix + "weight")) {
        double w = leading_or(trim_space(*v), -1);
        if (std::isfinite(w) && w > 0) {
            rule.weight_set = true;
            rule.weight = w;
        }
    }
    if (const std::string* v = source.value(prefix + "offset")) {
        double o = leading_or(trim_space(*v), 1e18);
        if (std::isfinite(o) && o < 1e17) {
            rule.offset_set = true;
            rule.offset = o;
        }
    }
    if (const std::string* v = source.value(prefix + "dash")) rule.dash = parse_rule_numbers(trim_space(*v));
    if (const std::string* v = source.value(prefix + "stripe")) {
        rule.stripe = parse_rule_numbers(trim_space(*v));
    }
}

Style& cascade_style(Style& out, const Style& parent, const Node& element) {
    out = parent;
    StyleSource src;
    src.declarations = parse_style_declarations(element.attr("style"));
    src.element = &element;
    auto kw = [&](const char* name, std::string& k) {
        const std::string* v = src.value(name);
        if (!v) return false;
        k = keyword(*v);
        return true;
    };
    std::string k;
    if (const std::string* v = src.value("color")) {
        Argb c = 0;
        if (parse_color(*v, c)) out.current_colour = c;
    }
    if (const std::string* v = src.value("fill")) {
        apply_paint(*v, out, out.fill_none, out.fill_colour, out.fill_reference);
    }
    if (const std::string* v = src.value("fill-opacity")) {
        out.fill_opacity = parse_opacity(*v, out.fill_opacity);
    }
    if (kw("fill-rule", k)) out.even_odd_fill = k == "evenodd";
    if (const std::string* v = src.value("stroke")) {
        apply_paint(*v, out, out.stroke_none, out.stroke_colour, out.stroke_reference);
    }
    if (const std::string* v = src.value("paint-order")) {
        out.stroke_first = parse_paint_order(*v, out.stroke_first);
    }
    if (const std::string* v = src.value("data-ovra-fontsub")) out.font_substituted = flag_value(*v);
    if (const std::string* v = src.value("data-ovra-paraoverride")) {
        out.paragraph_override = flag_value(*v);
    }
    if (const std::string* v = src.value("data-ovra-charoverride")) {
        out.character_override = flag_value(*v);
    }
    if (const std::string* v = src.value("stroke-opacity")) {
        out.stroke_opacity = parse_opacity(*v, out.stroke_opacity);
    }
    if (const std::string* v = src.value("stroke-width")) {
        out.stroke_width = parse_number_or(*v, out.stroke_width);
    }
    if (kw("stroke-linecap", k)) out.line_cap = k == "round" ? 1 : k == "square" ? 2 : 0;
    if (kw("stroke-linejoin", k)) out.line_join = k == "round" ? 1 : k == "bevel" ? 2 : 0;
    if (const std::string* v = src.value("stroke-miterlimit")) {
        out.miter_limit = parse_number_or(*v, out.miter_limit);
    }
    if (const std::string* v = src.value("stroke-dashoffset")) {
        out.dash_offset = parse_number_or(*v, out.dash_offset);
    }
    if (const std::string* v = src.value("stroke-dasharray")) out.dash_array = parse_dash_array(*v);
    if (kw("visibility", k)) {
        if (k == "hidden" || k == "collapse") out.visible = false;
        if (k == "visible") out.visible = true;
    }
    if (const std::string* v = src.value("marker")) {
        out.marker_end = parse_marker_ref(*v);
        out.marker_mid = out.marker_end;
        out.marker_start = out.marker_mid;
    }
    if (const std::string* v = src.value("marker-start")) out.marker_start = parse_marker_ref(*v);
    if (const std::string* v = src.value("marker-mid")) out.marker_mid = parse_marker_ref(*v);
    if (const std::string* v = src.value("marker-end")) out.marker_end = parse_marker_ref(*v);
    if (const std::string* v = src.value("font-family")) {
        std::string t = trim_space(*v);
        if (!t.empty()) out.font_family = t;
    }
    if (const std::string* v = src.value("font-size")) leading_number(*v, out.font_size);
    if (const std::string* v = src.value("font-weight")) {
        out.font_weight = parse_font_weight(*v, out.font_weight);
    }
    if (kw("font-style", k)) out.font_slant = k == "italic" ? 1 : k == "oblique" ? 2 : 0;
    // The text engine's own readers, so that a stretch or an axis means the same to the cascade
    // as to the fonts it picks; a stretch that does not read leaves both values inherited.
    if (const std::string* v = src.value("font-stretch")) {
        int width_class = out.font_width_class;
        double percent = out.font_stretch;
        if (parse_font_stretch(*v, width_class, percent)) {
            out.font_width_class = width_class;
            out.font_stretch = percent;
        }
    }
    if (const std::string* v = src.value("font-variation-settings")) {
        out.variation_axes.clear();
        for (const VariationSetting& axis : parse_font_variation_settings(*v))
            out.variation_axes.emplace_back(axis.tag, axis.value);
    }
    if (kw("text-anchor", k)) out.text_anchor = k == "middle" ? 1 : k == "end" ? 2 : 0;
    if (const Attribute* a = element.find_attr("space"); a && a->has_value) {
        out.preserve_space = keyword(a->value) == "preserve";
    }
    if (const std::string* v = src.value("text-decoration")) {
        std::string lower = lower_ascii(*v);
        if (lower.size() >= 4 && lower.find("none") != std::string::npos) {
            out.decorations = 0;
        } else {
            out.decorations = (lower.find("underline") != std::string::npos ? 1 : 0) |
                              (lower.find("overline") != std::string::npos ? 2 : 0) |
                              (lower.find("line-through") != std::string::npos ? 4 : 0);
        }
    }
    if (kw("text-transform", k)) out.text_transform = k == "uppercase" ? 1 : k == "lowercase" ? 2 : 0;
    if (const std::string* v = src.value("font-variant")) {
        out.small_caps = v->find("small-caps") != std::string::npos;
    }
    for (auto [name, field] : {std::pair{"letter-spacing", &out.letter_spacing},
                               std::pair{"word-spacing", &out.word_spacing}}) {
        if (const std::string* v = src.value(name)) {
            std::string kk = keyword(*v);
            *field = (kk == "normal" || kk.empty()) ? 0 : parse_length(*v, out.font_size, 0);
        }
    }
    if (kw("font-kerning", k)) {
        if (k == "none") out.kerning = false;
        if (k == "normal" || k == "auto") out.kerning = true;
    }
    if (kw("data-ovra-kerning", k)) {
        if (k == "off" || k == "none" || k == "0") out.kerning = out.optical_kerning = false;
        if (k == "optical") out.kerning = out.optical_kerning = true;
        if (k == "auto" || k == "normal") {
            out.kerning = true;
            out.optical_kerning = false;
        }
    }
    if (kw("direction", k)) {
        if (k == "rtl") out.right_to_left = true;
        if (k == "ltr") out.right_to_left = false;
    }
    if (kw("unicode-bidi", k)) {
        if (k == "bidi-override" || k == "isolate-override") out.bidi_override = out.right_to_left;
        if (k == "embed" || k == "isolate" || k == "plaintext") out.bidi_override = -1;
    }
    out.kern = 0;
    if (const std::string* v = src.value("data-ovra-kern")) {
        double n = leading_or(trim_space(*v), 0);
        if (std::isfinite(n)) out.kern = n;
    }
    out.vertical_cell = false;
    if (const std::string* v = src.value("data-ovra-vcell")) out.vertical_cell = trim_space(*v) == "1";
    if (const std::string* v = src.value("data-ovra-skew")) {
        double n = 0;
        if (leading_number(trim_space(*v), n) && std::isfinite(n) && n > -90 && n < 90) out.skew = n;
    }
    for (auto [name, field] : {std::pair{"data-ovra-hscale", &out.horizontal_scale},
                               std::pair{"data-ovra-vscale", &out.vertical_scale}}) {
        if (const std::string* v = src.value(name)) {
            double n = leading_or(trim_space(*v), *field * 100);
            if (std::isfinite(n) && n > 0) *field = n / 100;
        }
    }
    if (const std::string* v = src.value("data-ovra-supersub")) {
        std::vector<double> nums;
        std::string t = trim_space(*v);
        std::size_t pos = 0;
        while (pos < t.size()) {
            std::size_t end = t.find_first_of(" \t", pos);
            if (end == std::string::npos) end = t.size();
            if (end > pos) nums.push_back(leading_or(t.substr(pos, end - pos), 0));
            pos = end + 1;
        }
        if (nums.size() >= 4 && std::isfinite(nums[0]) && std::isfinite(nums[1]) &&
            std::isfinite(nums[2]) && std::isfinite(nums[3]) && nums[0] > 0 && nums[2] > 0) {
            out.superscript_size = nums[0];
            out.superscript_position = nums[1];
            out.subscript_size = nums[2];
            out.subscript_position = nums[3];
        }
    }
    if (const std::string* v = src.value("data-ovra-smallcap")) {
        double n = leading_or(trim_space(*v), 0);
        if (std::isfinite(n) && n > 0) out.small_cap_size = n;
    }
    if (const std::string* v = src.value("font-feature-settings")) out.font_features = trim_space(*v);
    read_decoration_rule(src, "data-ovra-ul", out.underline_rule);
    read_decoration_rule(src, "data-ovra-st", out.strikethrough_rule);
    out.baseline_shift_kind = 0;
    out.baseline_shift = 0;
    if (const std::string* v = src.value("baseline-shift")) {
        std::string b = keyword(*v);
        if (b == "super") {
            out.baseline_shift_kind = 1;
        } else if (b == "sub") {
            out.baseline_shift_kind = 2;
        } else if (b == "baseline" || b == "0" || b == "0px" || b == "initial" || b.empty()) {
            out.baseline_shift_kind = 0;
        } else if (b.back() == '%') {
            double n = leading_or(b, 0);
            if (n != 0) {
                out.baseline_shift_kind = 3;
                out.baseline_shift = n / 100 * out.font_size;
            }
        } else {
            double n = parse_length(*v, out.font_size, 0);
            if (n != 0) {
                out.baseline_shift_kind = 3;
                out.baseline_shift = n;
            }
        }
    }
    return out;
}

}  // namespace svgscene
