// The key table drives both directions: the writer walks it in order, the reader looks keys up
// in it, so a key cannot be written under one name and read under another.
#include "text/composer/para_override_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <variant>

#include "foundation/c_locale_number.h"
#include "foundation/number_conversion.h"
#include "text/composer/area_json_reader.h"
#include "text/composer/area_text_codecs.h"
#include "text/composer/tab_stop_text.h"

namespace svgscene {
namespace {

using O = AreaParaOverride;
using TextMember = std::optional<std::string> O::*;
using NumberMember = std::optional<double> O::*;
using IntegerMember = std::optional<std::int32_t> O::*;
using BooleanMember = std::optional<bool> O::*;
// `lead` and `tb` are written and read by rules of their own.
enum class Special { Leading, TabStops };
using Member = std::variant<TextMember, NumberMember, IntegerMember, BooleanMember, Special>;

struct Key {
    std::string_view name;
    Member member;
};

// The writing order.
constexpr std::array kKeys = {
    Key{"align", &O::align},
    Key{"il", &O::indent_left},
    Key{"ir", &O::indent_right},
    Key{"ifi", &O::indent_first},
    Key{"sb", &O::space_before},
    Key{"sa", &O::space_after},
    Key{"hy", &O::hyphenate},
    Key{"lead", Special::Leading},
    Key{"bb", &O::break_before},
    Key{"hyw", &O::hyphen_min_word},
    Key{"hya", &O::hyphen_after_first},
    Key{"hyb", &O::hyphen_before_last},
    Key{"hyc", &O::hyphen_capitalized},
    Key{"hyk", &O::hyphen_last_word},
    Key{"hyd", &O::hyphen_ladder},
    Key{"hyz", &O::hyphen_zone},
    Key{"hyg", &O::hyphen_language},
    Key{"hyq", &O::hyphen_resolved},
    Key{"jwn", &O::word_spacing_min},
    Key{"jwd", &O::word_spacing_desired},
    Key{"jwx", &O::word_spacing_max},
    Key{"jln", &O::letter_spacing_min},
    Key{"jld", &O::letter_spacing_desired},
    Key{"jlx", &O::letter_spacing_max},
    Key{"jgn", &O::glyph_scaling_min},
    Key{"jgd", &O::glyph_scaling_desired},
    Key{"jgx", &O::glyph_scaling_max},
    Key{"jsw", &O::single_word_justification},
    Key{"jbr", &O::balance_ragged},
    Key{"pcm", &O::paragraph_composer},
    Key{"ill", &O::indent_last},
    Key{"dcc", &O::drop_cap_characters},
    Key{"dcl", &O::drop_cap_lines},
    Key{"dcd", &O::drop_cap_detail},
    Key{"kt", &O::keep_together},
    Key{"kal", &O::keep_all_together},
    Key{"kf", &O::keep_first},
    Key{"kls", &O::keep_last},
    Key{"kwn", &O::keep_with_next},
    Key{"kwp", &O::keep_with_previous},
    Key{"bp", &O::page_parity},
    Key{"bk", &O::break_kind},
    Key{"rtl", &O::right_to_left},
    Key{"pkw", &O::kashida_width},
    Key{"pjus", &O::paragraph_justification},
    Key{"sbk", &O::second_break_before},
    Key{"tb", Special::TabStops},
    Key{"ga", &O::grid_alignment},
    Key{"gaf", &O::grid_align_first_only},
    Key{"kst", &O::kinsoku_type},
    Key{"ksh", &O::kinsoku_hang},
    Key{"ksb", &O::kinsoku_bunri},
    Key{"ksr", &O::kinsoku_rensuuji},
    Key{"kss", &O::kinsoku_space},
    Key{"gy", &O::grid_gyoudori},
    Key{"pgy", &O::paragraph_gyoudori},
    Key{"cgt", &O::cjk_grid_tracking},
};

const Key* find_key(std::string_view name) {
    for (const Key& key : kKeys)
        if (key.name == name) return &key;
    return nullptr;
}

void append_text_value(std::string& out, const std::string& text) {
    out += '"';
    out += json_escape(text);
    out += '"';
}

// The value text of one member, or nothing when the member is not written.
std::optional<std::string> value_text(const O& o, const Member& member) {
    struct Visitor {
        const O& o;
        std::optional<std::string> operator()(TextMember m) const {
            if (!(o.*m)) return std::nullopt;
            std::string out;
            append_text_value(out, *(o.*m));
            return out;
        }
        std::optional<std::string> operator()(NumberMember m) const {
            if (!(o.*m)) return std::nullopt;
            return format_area_number(*(o.*m));
        }
        std::optional<std::string> operator()(IntegerMember m) const {
            if (!(o.*m)) return std::nullopt;
            return std::to_string(*(o.*m));
        }
        std::optional<std::string> operator()(BooleanMember m) const {
            if (!(o.*m)) return std::nullopt;
            return std::string(*(o.*m) ? "1" : "0");
        }
        std::optional<std::string> operator()(Special s) const {
            if (s == Special::Leading) {
                if (o.auto_leading.value_or(false)) return std::string("\"auto\"");
                if (o.leading) return format_area_number(*o.leading);
                return std::nullopt;
            }
            if (!o.tab_stops || o.tab_stops->empty()) return std::nullopt;
            std::string out;
            append_text_value(out, format_tab_stops(*o.tab_stops));
            return out;
        }
    };
    return std::visit(Visitor{o}, member);
}

void append_override(std::string& out, const O& o) {
    if (o.empty()) {
        out += "null";
        return;
    }
    out += '{';
    bool first = true;
    for (const Key& key : kKeys) {
        const std::optional<std::string> value = value_text(o, key.member);
        if (!value) continue;
        if (!first) out += ',';
        first = false;
        out += '"';
        out += key.name;
        out += "\":";
        out += *value;
    }
    out += '}';
}

double number_of(const std::string& text) { return qv::strtod_c(text.c_str(), nullptr); }

// Applies one read member; an empty value leaves the member absent.
void apply(O& o, const Member& member, const std::string& value) {
    struct Visitor {
        O& o;
        const std::string& value;
        void operator()(TextMember m) const {
            if (value.empty()) (o.*m).reset();
            else o.*m = value;
        }
        void operator()(NumberMember m) const {
            if (value.empty()) (o.*m).reset();
            else o.*m = number_of(value);
        }
        void operator()(IntegerMember m) const {
            // Saturated, so that "1e20" or twenty digits stay defined; NaN gives no value.
            const double v = number_of(value);
            if (value.empty() || std::isnan(v)) (o.*m).reset();
            else o.*m = qv::truncate_to_int32(v);
        }
        void operator()(BooleanMember m) const {
            if (value.empty()) (o.*m).reset();
            else o.*m = number_of(value) != 0;  // NaN counts as non-zero
        }
        void operator()(Special s) const {
            if (s == Special::Leading) {
                if (value.empty()) {
                    o.leading.reset();
                    o.auto_leading.reset();
                } else if (value == "auto") {
                    o.auto_leading = true;
                } else {
                    o.leading = number_of(value);
                }
                return;
            }
            if (value.empty()) {
                o.tab_stops.reset();
                return;
            }
            // A malformed list leaves whatever an earlier "tb" set.
            std::vector<AreaTabStop> stops;
            if (parse_tab_stops(value, stops)) o.tab_stops = std::move(stops);
        }
    };
    std::visit(Visitor{o, value}, member);
}

bool read_override(AreaJsonReader& reader, O& o) {
    if (reader.take('}')) return true;
    std::string key;
    std::string value;
    do {
        if (!reader.read_string(key) || !reader.take(':') || !reader.read_value(value)) return false;
        if (const Key* known = find_key(key)) apply(o, known->member, value);
    } while (reader.take(','));
    return reader.take('}');
}

bool read_array(const std::string& json, std::vector<O>& out) {
    AreaJsonReader reader(json);
    if (!reader.take('[')) return false;
    if (reader.take(']')) return true;
    do {
        O o;
        if (reader.take('{')) {
            if (!read_override(reader, o)) return false;
        } else if (!reader.take_word("null")) {
            return false;
        }
        out.push_back(std::move(o));
    } while (reader.take(','));
    return reader.take(']');
}

}  // namespace

std::string encode_para_overrides(const std::vector<AreaParaOverride>& overrides) {
    auto last = std::find_if(overrides.rbegin(), overrides.rend(),
                             [](const O& o) { return !o.empty(); });
    if (last == overrides.rend()) return {};
    const std::size_t count = static_cast<std::size_t>(overrides.rend() - last);
    std::string json = "[";
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) json += ',';
        append_override(json, overrides[i]);
    }
    json += ']';
    return base64_encode(json);
}

std::vector<AreaParaOverride> decode_para_overrides(const std::string& text) {
    if (text.empty()) return {};
    std::string json;
    if (!base64_decode(text, json)) return {};
    std::vector<O> overrides;
    if (!read_array(json, overrides)) return {};
    while (!overrides.empty() && overrides.back().empty()) overrides.pop_back();
    return overrides;
}

}  // namespace svgscene
