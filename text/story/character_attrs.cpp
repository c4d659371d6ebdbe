// Resolving the attributes of a run.
#include "text/story/character_attrs.h"

#include <cmath>

#include "idml/resources/swatch_colour.h"
#include "text/story/attr_cascade.h"
#include "text/story/character_attr_names.h"
#include "text/story/composite_fonts.h"
#include "text/story/cjk_attrs.h"
#include "text/story/decoration_paints.h"
#include "text/story/paragraph_rules.h"
#include "text/story/story_numbers.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

namespace {

bool given(const CascadeHit& h) { return h.found && !h.value.empty(); }
double number(const CascadeHit& h, double fallback) {
    return h.found ? number_or(h.value, fallback) : fallback;
}
void text(const CascadeHit& h, std::string& member) {
    if (given(h)) member = h.value;
}
// Only the value "true" switches on ("1" does not).
void exactly_true(const CascadeHit& h, bool& member) {
    if (h.found) member = h.value == "true";
}

void split_features(const std::string& text, std::vector<std::string>& out) {
    std::string word;
    for (const char c : text) {
        if (c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ',') {
            if (!word.empty()) out.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) out.push_back(std::move(word));
}

void read_paints(DocModel& model, ResolvedTextAttrs& r) {
    resolve_fill_paint(model, r);
    std::string hex;
    bool none = false;
    if (!swatch_rgb_full(model, r.stroke_color, hex, none) || none)
        r.stroke_paint = "none";
    else
        r.stroke_paint = tint_color_text(hex, r.stroke_tint);
    if (!(r.stroke_weight > 0)) r.stroke_paint = "none";
}

void read_open_type(const std::vector<CascadeHit>& v, ResolvedTextAttrs& r) {
    OpenTypeAttrs& o = r.open_type;
    o.otf_ligatures = r.ligatures;
    bool* const switches[] = {
        &o.otf_discretionary_ligature, &o.otf_fraction, &o.otf_ordinal, &o.otf_slashed_zero,
        &o.otf_titling, &o.otf_swash, &o.otf_historical, &o.otf_contextual_alternate,
        &o.otf_stylistic_alternate, &o.otf_justification_alternate, &o.otf_mark, &o.otf_locale,
        &o.otf_proportional_metrics, &o.otf_roman_italics, &o.otf_hv_kana, &o.otf_overlap_swash,
        &o.otf_stretched_alternate};
    for (std::size_t i = 0; i < std::size(switches); ++i) {
        const CascadeHit& h = v[39 + i];
        const bool on_when_missing = switches[i] == &o.otf_contextual_alternate ||
                                     switches[i] == &o.otf_mark || switches[i] == &o.otf_locale;
        *switches[i] = h.found ? h.value == "true" : on_when_missing;
    }
    text(v[56], o.otf_figure_style);
    o.otf_stylistic_sets = v[57].found ? int32_or(v[57].value, 0) : 0;
    text(v[58], o.positional_form);
    if (given(v[59])) split_features(v[59].value, o.open_type_features);
    text(v[77], o.glyph_form);
}

void read_annotation(DocModel& model, const PartNodeRef& paragraph, const PartNodeRef& character,
                     const std::vector<CascadeHit>& v, ResolvedTextAttrs& r) {
    const bool ruby = v[73].found && number_or(v[73].value, 0) != 0;
    const bool kenten = given(v[74]) && v[74].value != "None";
    const bool warichu = v[75].found && v[75].value == "true";
    const bool tcy = number(v[76], 0) > 0;
    if (!(ruby || kenten || warichu || tcy)) return;
    AnnotAttrs a = resolve_annot_attrs(model, paragraph, character);
    r.auto_tcy = a.AutoTcy;
    r.auto_tcy_include_roman = a.AutoTcyIncludeRoman;
    const svgscene::AreaAnnot& z = a.area_annot;
    const bool drawable = (z.ruby_on && !z.ruby_text.empty()) ||
                          (z.kenten_kind != 0 && (z.kenten_kind != 11 || !z.kenten_character.empty())) ||
                          (z.warichu_on && z.warichu_lines > 0 && z.warichu_size > 0);
    if (drawable) {
        r.annotation = std::make_shared<svgscene::AreaAnnot>(z);
        r.annotation_attrs = std::make_shared<AnnotAttrs>(std::move(a));
    } else if (!(a == AnnotAttrs{})) {
        r.annotation_attrs = std::make_shared<AnnotAttrs>(std::move(a));
    }
}

// The memo's plan for an applied font, looked up once per family while the binding lasts.
std::shared_ptr<const CompositeFontPlan> memo_font_plan(const StyleMemo& memo,
                                                        const std::string& family) {
    const auto it = memo.plans_by_family.find(family);
    if (it != memo.plans_by_family.end()) return it->second;
    auto plan = find_composite_font_plan(memo.font_plans, family);
    memo.plans_by_family.emplace(family, plan);
    return plan;
}

}  // namespace

void resolve_fill_paint(DocModel& model, ResolvedTextAttrs& attrs) {
    std::string hex;
    bool none = false;
    if (swatch_rgb_full(model, attrs.fill_color, hex, none))
        attrs.fill_paint = none ? "none" : tint_color_text(hex, attrs.fill_tint);
    else if (none)
        attrs.fill_paint = "none";
}

ResolvedTextAttrs resolve_text_attrs(DocModel& model, const TextPreferences& preferences,
                                     const PartNodeRef& paragraph, const PartNodeRef& character,
                                     const std::string& extra_style, const StyleMemo* memo) {
    ResolvedTextAttrs r;
    r.superscript_size = preferences.superscript_size;
    r.superscript_position = preferences.superscript_position;
    r.subscript_size = preferences.subscript_size;
    r.subscript_position = preferences.subscript_position;
    r.small_cap_size = preferences.small_cap;
    const std::vector<CascadeHit> v =
        resolve_attrs(model, paragraph, character, character_attribute_names(), extra_style);

    if (v[0].found) {
        r.point_size = number(v[0], 12);
        r.point_size_source = v[0].source;
        r.point_size_source_name = v[0].source_name;
    }
    if (!(r.point_size > 0)) r.point_size = 12;
    if (given(v[1])) {
        const std::size_t tab = v[1].value.find('\t');
        r.font_family = tab == std::string::npos || tab == 0 ? v[1].value : v[1].value.substr(0, tab);
    }
    text(v[2], r.font_style);
    text(v[3], r.fill_color);
    text(v[16], r.stroke_color);

    r.tracking = number(v[4], 0);
    r.kerning_value = number(v[6], 0);
    if (!std::isfinite(r.kerning_value) || std::fabs(r.kerning_value) >= 1e10) r.kerning_value = 0;
    if (v[7].found) {
        const double h = number(v[7], 100);
        if (h > 0) r.horizontal_scale = h;
    }
    if (v[8].found) {
        const double s = number(v[8], 100);
        if (s > 0) r.vertical_scale = s;
    }
    r.baseline_shift = number(v[9], 0);
    r.skew = number(v[12], 0);
    r.fill_tint = number(v[15], -1);
    r.stroke_tint = number(v[17], -1);
    r.stroke_weight = number(v[18], 1);
    r.character_rotation = number(v[61], 0);
    r.tatechuyoko_x_offset = number(v[63], 0);
    r.tatechuyoko_y_offset = number(v[64], 0);
    r.x_offset_diacritic = number(v[70], 0);
    r.y_offset_diacritic = number(v[71], 0);

    if (v[5].found) {
        r.kerning_method = v[5].value;
        const std::string& k = r.kerning_method;
        r.kerning_on = !(k == "$ID/Nothing" || k == "Nothing" || k == "None" || k == "$ID/None" ||
                         k == "0");
    }
    text(v[10], r.position);
    text(v[11], r.capitalization);
    text(v[65], r.character_direction);
    text(v[66], r.keyboard_direction);
    text(v[67], r.digits_type);
    text(v[68], r.kashidas);
    text(v[69], r.diacritic_position);
    if (v[13].found) r.ligatures = v[13].value != "false";
    exactly_true(v[14], r.no_break);
    exactly_true(v[60], r.rotate_single_byte_characters);
    exactly_true(v[62], r.tatechuyoko);
    const double jidori = number(v[72], 0);
    r.jidori = jidori > 0 && jidori <= 32767 && jidori == std::trunc(jidori)
                   ? static_cast<std::int32_t>(jidori)
                   : 0;

    read_paints(model, r);
    fill_text_rule(v, model, r.underline, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28);
    fill_text_rule(v, model, r.strike_through, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38);
    read_open_type(v, r);
    read_annotation(model, paragraph, character, v, r);
    if (memo) {
        if (auto plan = memo_font_plan(*memo, r.font_family)) {
            r.composite_font_name = plan->display_name;
            r.composite_font_plan = std::move(plan);
        }
    }
    // A composite font's faces are resolved per component once its text is cut by entry.
    if (!r.composite_font_plan) model.apply_font_resolution(r, r.font_family, r.font_style);
    return r;
}

ResolvedTextAttrs resolve_text_attrs_with_preferences(DocModel& model,
                                                      const PartNodeRef& paragraph,
                                                      const PartNodeRef& character) {
    return resolve_text_attrs(model, read_text_preference(model), paragraph, character);
}

std::string tracking_em_text(double tracking) {
    if (tracking == 0) return "";
    return svgscene::compact_number_text(tracking / 1000) + "em";
}

bool ResolvedTextAttrs::same_run_attrs(const ResolvedTextAttrs& o) const {
    // Compared member by member, cheapest first, without copying a string: this runs for every
    // pair of neighbouring runs the composer and the projection look at.
    const auto drawn_family = [](const ResolvedTextAttrs& r) -> const std::string& {
        return r.substitute_family.empty() ? r.font_family : r.substitute_family;
    };
    const auto drawn_style = [](const ResolvedTextAttrs& r) -> const std::string& {
        return r.substitute_style.empty() ? r.font_style : r.substitute_style;
    };
    return point_size == o.point_size && tracking == o.tracking && kerning_on == o.kerning_on &&
           kerning_value == o.kerning_value && skew == o.skew && no_break == o.no_break &&
           horizontal_scale == o.horizontal_scale && vertical_scale == o.vertical_scale &&
           baseline_shift == o.baseline_shift && stroke_weight == o.stroke_weight &&
           font_substituted == o.font_substituted &&
           composite_baseline_shift + baseline_shift == o.composite_baseline_shift + o.baseline_shift &&
           font_family == o.font_family && font_style == o.font_style && fill_paint == o.fill_paint &&
           drawn_family(*this) == drawn_family(o) && drawn_style(*this) == drawn_style(o) &&
           position == o.position && capitalization == o.capitalization && stroke_paint == o.stroke_paint &&
           digits_type == o.digits_type && character_direction == o.character_direction &&
           kerning_mode() == o.kerning_mode() && effective_size() == o.effective_size() &&
           underline == o.underline && strike_through == o.strike_through && open_type == o.open_type;
}

bool ResolvedTextAttrs::same_appearance(const ResolvedTextAttrs& o) const {
    return same_run_attrs(o) && substitute_family == o.substitute_family &&
           substitute_style == o.substitute_style && paragraph_override == o.paragraph_override &&
           character_override == o.character_override;
}

}  // namespace idml::proxy
