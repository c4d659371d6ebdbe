#include "text/story/resolved_text_attrs.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "document_ops/text_resources/style_weight.h"
#include "foundation/number_conversion.h"
#include "text/story/opentype_features.h"
#include "text/story/story_numbers.h"
#include "text/story/story_xml.h"

namespace idml::proxy {

namespace {

struct Word {
    std::string_view word;
    const char* code;
};

double rounded_millionths(double v) {
    return std::round(v * 1e6) / 1e6;  // std::round goes half away from zero
}

}  // namespace

bool para_memo_switch_from(const char* value) { return !(value && value[0] == '0'); }

bool story_para_memo_enabled() {
    // A function-local static: initialised once, thread-safely, on the first call.
    static const bool enabled = para_memo_switch_from(std::getenv("OVRA_STORY_PARA_MEMO"));
    return enabled;
}

void weight_and_style(const std::string& name, std::string& weight, std::string& style) {
    weight.clear();
    style.clear();
    if (name.empty()) return;
    const std::int32_t digit = idml::style_weight_digit(name);
    if (digit >= 0)
        weight = std::to_string(idml::style_numeric_weight(digit));
    else if (contains(name, "Semibold") || contains(name, "SemiBold"))
        weight = "600";
    else if (contains(name, "Bold") || contains(name, "bold"))
        weight = "bold";
    else if (contains(name, "Light"))
        weight = "300";
    if (contains(name, "Italic") || contains(name, "italic") || contains(name, "Oblique"))
        style = "italic";
}

bool ResolvedTextAttrs::is_raised() const {
    return position == "Superscript" || position == "OTSuperscript" || position == "OTNumerator";
}

bool ResolvedTextAttrs::is_lowered() const {
    return position == "Subscript" || position == "OTSubscript" || position == "OTDenominator";
}

bool ResolvedTextAttrs::is_small_caps() const {
    return capitalization == "SmallCaps" || capitalization == "CapToSmallCap";
}

double ResolvedTextAttrs::effective_size() const {
    double f = 1;
    if (is_raised())
        f = superscript_size > 0 ? superscript_size / 100 : 0.583;
    else if (is_lowered())
        f = subscript_size > 0 ? subscript_size / 100 : 0.583;
    const double g = !composite_font_name.empty() && composite_relative_size > 0
                         ? composite_relative_size / 100
                         : 1;
    if (f * g == 1) return point_size;
    return rounded_millionths(point_size * f * g);
}

std::string ResolvedTextAttrs::kerning_mode() const {
    if (!kerning_on) return "off";
    if (kerning_method == "$ID/Optical" || kerning_method == "Optical") return "optical";
    if (kerning_method == "$ID/Manual" || kerning_method == "Manual") return "manual";
    return "auto";
}

std::string ResolvedTextAttrs::feature_settings() const {
    return feature_settings_text(feature_settings_of(open_type));
}

double ResolvedTextAttrs::baseline_offset() const {
    double y = composite_baseline_shift + baseline_shift;
    if (is_raised())
        y += superscript_position * point_size / 100;
    else if (is_lowered())
        y -= subscript_position * point_size / 100;
    return y;
}

svgscene::AreaFont ResolvedTextAttrs::area_font() const {
    svgscene::AreaFont f;
    f.family = substitute_family.empty() ? font_family : substitute_family;
    f.font_substituted = font_substituted;
    f.size = effective_size();
    weight_and_style(substitute_style.empty() ? font_style : substitute_style, f.weight, f.style);
    if (tracking != 0) f.letter_spacing = svgscene::format_em_number(tracking / 1000) + "em";
    if (capitalization == "AllCaps") f.case_transform = 1;
    if (is_small_caps()) {
        f.small_caps = true;
        f.small_caps_scale = small_cap_size;
    }
    f.kerning = kerning_on;
    f.optical_kerning = kerning_mode() == "optical";
    f.no_break = no_break;
    f.kern_value = kerning_value;
    if (horizontal_scale > 0) f.horizontal_scale = horizontal_scale / 100;
    f.feature_settings = feature_settings();
    if (vertical_glyphs) {
        if (!f.feature_settings.empty()) f.feature_settings += ',';
        f.feature_settings += "\"vert\" 1";
    }
    f.rotate_single_byte = rotate_single_byte_characters;
    f.character_rotation = character_rotation;
    f.tate_chu_yoko = tatechuyoko;
    f.tate_chu_yoko_x_offset = tatechuyoko_x_offset;
    f.tate_chu_yoko_y_offset = tatechuyoko_y_offset;
    f.jidori = jidori;
    f.annotation = annotation;
    f.auto_tcy_digits = qv::truncate_to_int32(static_cast<double>(auto_tcy));
    f.auto_tcy_roman = auto_tcy_include_roman;
    return f;
}

std::string justification_code(const std::string& j) {
    static const Word kCodes[] = {{"CenterAlign", "c"},     {"RightAlign", "r"},
                                  {"LeftJustified", "jl"},  {"CenterJustified", "jc"},
                                  {"RightJustified", "jr"}, {"FullyJustified", "ja"}};
    for (const Word& w : kCodes)
        if (j == w.word) return w.code;
    return "l";
}

std::uint32_t digit_zero(const std::string& t) {
    struct Zero {
        std::string_view type;
        std::uint32_t zero;
    };
    static const Zero kZeros[] = {
        {"ArabicDigits", 0x0660},   {"HindiDigits", 0x0966},     {"DevanagariDigits", 0x0966},
        {"FarsiDigits", 0x06F0},    {"FullFarsiDigits", 0x06F0}, {"ThaiDigits", 0x0E50},
        {"LaoDigits", 0x0ED0},      {"BengaliDigits", 0x09E6},   {"GurmukhiDigits", 0x0A66},
        {"GujaratiDigits", 0x0AE6}, {"OriyaDigits", 0x0B66},     {"TamilDigits", 0x0BE6},
        {"TeluguDigits", 0x0C66},   {"KannadaDigits", 0x0CE6},   {"MalayalamDigits", 0x0D66},
        {"TibetanDigits", 0x0F20},  {"KhmerDigits", 0x17E0},     {"BurmeseDigits", 0x1040}};
    for (const Zero& z : kZeros)
        if (t == z.type) return z.zero;
    return 0;
}

std::string substitute_digits(const std::string& text, const std::string& digits_type) {
    const std::uint32_t zero = digit_zero(digits_type);
    if (zero == 0 || text.find_first_of("0123456789") == std::string::npos) return text;
    std::string out;
    out.reserve(text.size() * 2);
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            out += utf8_of(zero + static_cast<std::uint32_t>(c - '0'));
        else
            out += c;
    }
    return out;
}

}  // namespace idml::proxy
