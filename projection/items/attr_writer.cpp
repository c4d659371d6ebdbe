#include "projection/items/attr_writer.h"

#include <charconv>
#include <cmath>

#include "idml/model/object_style_cascade.h"
#include "projection/items/number_text.h"
#include "idml/resources/transparency.h"

namespace idml::proxy {

namespace {

void append_escaped(std::string& text, const std::string& value, bool text_value) {
    for (char c : value) {
        switch (c) {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '>': text += "&gt;"; break;
            case '"': text += "&quot;"; break;
            case '\t': text_value ? text += "&#9;" : text += c; break;
            case '\n': text_value ? text += "&#10;" : text += c; break;
            case '\r': text_value ? text += "&#13;" : text += c; break;
            default: text += c;
        }
    }
}

void append_attr(std::string& text, const std::string& name, const std::string& value,
                 bool text_value) {
    text += ' ';
    text += name;
    text += "=\"";
    append_escaped(text, value, text_value);
    text += '"';
}

void append_blend(std::string& text, const char* name, const std::string& mode) {
    const std::string css = css_blend_mode(mode);
    if (!css.empty()) append_svg_attr(text, name, css);
}

void append_opacity(std::string& text, const char* name, double percent) {
    if (percent < 100) append_svg_attr(text, name, number_text(percent / 100));
}

bool is_scripted(const ResolvedTextAttrs& a) {
    const std::string& p = a.position;
    const std::string& c = a.capitalization;
    return p == "Superscript" || p == "OTSuperscript" || p == "OTNumerator" || p == "Subscript" ||
           p == "OTSubscript" || p == "OTDenominator" || c == "SmallCaps" || c == "CapToSmallCap";
}

}  // namespace

void append_svg_attr(std::string& text, const std::string& name, const std::string& value) {
    append_attr(text, name, value, false);
}

void append_svg_text_attr(std::string& text, const std::string& name, const std::string& value) {
    append_attr(text, name, value, true);
}

std::string svg_matrix_text(const double m[6]) {
    std::string out = "matrix(";
    for (int i = 0; i < 6; ++i) {
        if (i) out += ' ';
        out += number_text(m[i]);
    }
    out += ')';
    return out;
}

std::string svg_matrix_text(const Mat2x3& m) {
    const double values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    return svg_matrix_text(values);
}

std::string transform_text(const Mat2x3& m) {
    if (m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1)
        return "translate(" + number_text(m.tx) + ", " + number_text(m.ty) + ")";
    return svg_matrix_text(m);
}

std::string number_list_text(const std::vector<double>& numbers) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (i) out += ' ';
        out += number_text(numbers[i]);
    }
    return out;
}

std::string matrix_key_text(const std::string& prefix, const Mat2x3& m) {
    std::string out = prefix + "|";
    const double values[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
    char buf[400];
    for (int i = 0; i < 6; ++i) {
        if (i) out += ' ';
        // "%.4f" without the locale; a value too long for the buffer cannot occur (doubles
        // print at most 309 integer digits).
        const auto r = std::to_chars(buf, buf + sizeof buf, values[i], std::chars_format::fixed, 4);
        if (r.ec == std::errc()) out.append(buf, r.ptr);
    }
    return out;
}

void TransparencyAttrs::append_attrs(std::string& text) const {
    append_blend(text, "mix-blend-mode", object.blend_mode);
    if (object.knockout_group) append_svg_attr(text, "data-ovra-knockout", "true");
    if (object.isolate_blending) append_svg_attr(text, "data-ovra-isolate", "true");
    append_opacity(text, "fill-opacity", fill.opacity);
    append_blend(text, "data-ovra-fill-blend", fill.blend_mode);
    append_opacity(text, "stroke-opacity", stroke.opacity);
    append_blend(text, "data-ovra-stroke-blend", stroke.blend_mode);
    append_opacity(text, "data-idml-content-opacity", content.opacity);
    append_blend(text, "data-idml-content-blend", content.blend_mode);
}

bool TransparencyAttrs::object_opacity(double& out) const {
    if (!(object.opacity < 100)) return false;
    out = std::max(0.0, object.opacity) / 100;
    return true;
}

bool TransparencyAttrs::content_opacity(double& out) const {
    const double product = std::min(content.opacity, 100.0) * std::min(object.opacity, 100.0) / 10000;
    if (!(product < 1)) return false;
    out = std::max(0.0, product);
    return true;
}

TransparencyAttrs build_transparency_attrs(DocModel& model, const PageItemModel& item) {
    TransparencyAttrs out;
    TransparencyPart* parts[4] = {&out.object, &out.stroke, &out.fill, &out.content};
    for (std::int32_t i = 0; i < 4; ++i) {
        const BlendingSettings read = read_item_blending(model, item, i);
        *parts[i] = {read.opacity, read.blend_mode, read.knockout_group, read.isolate_blending,
                     read.source, read.source_self};
    }
    return out;
}

void append_display_attr(const PageItemModel& item, std::string& text) {
    const std::optional<std::string> value = item.attr_opt("LocalDisplaySetting");
    if (value && !value->empty() && *value != "Default")
        append_svg_attr(text, "data-idml-display", *value);
}

void append_output_attrs(DocModel& model, const PageItemModel& item, std::string& text) {
    if (resolve_item_attr(model, item, "OverprintFill").value == "true")
        append_svg_attr(text, "data-idml-overprint-fill", "true");
    if (resolve_item_attr(model, item, "OverprintStroke").value == "true")
        append_svg_attr(text, "data-idml-overprint-stroke", "true");
    if (resolve_item_attr(model, item, "Nonprinting").value == "true")
        append_svg_attr(text, "data-idml-nonprinting", "true");
}

bool text_wrap_is_none(DocModel& model, const PageItemModel& item) {
    const svgscene::Node* node = item.node();
    if (!node) return false;
    int own = 0;
    for (const svgscene::Node& child : node->children)
        own += child.is_element() && svgscene::local_name(child.name) == "TextWrapPreference";
    if (own >= 2) return false;
    const EffectiveElement merged = effective_item_element(model, item, "TextWrapPreference", "");
    // An own preference that names nothing still counts as present (and so as wrapping).
    if (!merged.present) return own == 0;
    const svgscene::AttrValue mode = merged.element.attr_opt("TextWrapMode");
    return mode.present && mode.value == "None";
}

std::string svg_line_cap(const std::string& end_cap) {
    if (end_cap == "RoundEndCap") return "round";
    if (end_cap == "ProjectingEndCap") return "square";
    return {};
}

std::string strip_soft_hyphens(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xAD') {
            ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string display_text(bool drop_soft_hyphens, const std::string& text) {
    return drop_soft_hyphens ? strip_soft_hyphens(text) : text;
}

bool needs_glyph_markup(const ResolvedTextAttrs& base, const std::vector<ResolvedTextAttrs>& runs,
                        const std::vector<ResolvedTextAttrs>& markers) {
    if (is_scripted(base)) return true;
    for (const ResolvedTextAttrs& r : runs)
        if (is_scripted(r)) return true;
    for (const ResolvedTextAttrs& m : markers)
        if (is_scripted(m)) return true;
    return false;
}

bool has_kerning_value(const ResolvedTextAttrs& attrs) { return attrs.kerning_value != 0; }

}  // namespace idml::proxy
