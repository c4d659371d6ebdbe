#include "text/composer/reuse_tests.h"

#include <cmath>
#include <tuple>

#include "text/composer/annotations.h"
#include "text/composer/area_value_checks.h"

namespace svgscene {

namespace {

// Equality for a tie of members, doubles bit for bit.
bool same(double a, double b) { return same_bits(a, b); }
template <typename T>
bool same(const T& a, const T& b) {
    return a == b;
}
template <typename... A>
bool all_same(const std::tuple<const A&...>& a, const std::tuple<const A&...>& b) {
    return std::apply(
        [&](const auto&... x) {
            return std::apply([&](const auto&... y) { return (same(x, y) && ...); }, b);
        },
        a);
}

auto font_members(const AreaFont& f) {
    return std::tie(f.family, f.size, f.weight, f.style, f.letter_spacing, f.word_spacing,
                    f.variation_settings, f.stretch, f.horizontal_scale, f.kerning,
                    f.optical_kerning, f.no_break, f.kern_value, f.feature_settings,
                    f.rotate_single_byte, f.character_rotation, f.tate_chu_yoko,
                    f.tate_chu_yoko_x_offset, f.tate_chu_yoko_y_offset, f.jidori, f.annotation,
                    f.auto_tcy_digits, f.auto_tcy_roman, f.font_substituted, f.case_transform,
                    f.small_caps, f.small_caps_scale);
}

// The members that change how a run is shaped, compared by value (a NaN never equal).
auto shaping_members(const AreaFont& f) {
    return std::tie(f.size, f.family, f.weight, f.style, f.letter_spacing, f.word_spacing,
                    f.variation_settings, f.stretch, f.feature_settings, f.horizontal_scale,
                    f.kerning, f.optical_kerning, f.kern_value, f.case_transform, f.small_caps,
                    f.small_caps_scale);
}

auto setup_members(const ParaSetup& s) {
    return std::tie(s.align, s.indent_left, s.indent_right, s.indent_first, s.space_before,
                    s.space_after, s.hyphenate_value, s.leading, s.auto_leading, s.break_before,
                    s.hyphenate, s.hyphen_min_word, s.hyphen_after, s.hyphen_before,
                    s.hyphen_capitalized, s.hyphen_last_word, s.hyphen_ladder, s.hyphen_zone,
                    s.language, s.hyq_switch, s.word_spacing_min, s.word_spacing_desired,
                    s.word_spacing_max, s.letter_spacing_min, s.letter_spacing_desired,
                    s.letter_spacing_max, s.glyph_scaling_min, s.glyph_scaling_desired,
                    s.glyph_scaling_max, s.single_word_justification, s.balance_ragged,
                    s.paragraph_composer, s.has_tab_interval, s.tab_interval, s.last_line_indent,
                    s.drop_cap_chars, s.drop_cap_lines, s.drop_cap_detail, s.keep_together,
                    s.keep_all, s.keep_first, s.keep_last, s.keep_with_next, s.keep_with_previous,
                    s.start_position, s.break_kind, s.start_break, s.grid_align,
                    s.grid_first_line_only, s.grid_value, s.grid_flag, s.wide_on_grid);
}

bool tab_stop_equal(const AreaTabStop& a, const AreaTabStop& b) {
    return same_bits(a.position, b.position) && a.alignment == b.alignment &&
           a.alignment_character == b.alignment_character && a.leader == b.leader;
}

bool marker_equal(const AreaListMarker& a, const AreaListMarker& b) {
    return a.text == b.text && same_bits(a.width, b.width) && a.flag == b.flag &&
           a.alignment == b.alignment;
}

// The layout grid's numbers compare by value here: a NaN grid never matches.
bool grid_equal(const AreaLayoutGrid& a, const AreaLayoutGrid& b) {
    return a.on == b.on && a.c == b.c && a.l == b.l && a.e == b.e && a.a == b.a;
}

AreaAttrs stripped(const AreaAttrs& attrs) {
    AreaAttrs a = attrs;
    a.para_overrides.clear();
    a.shared_para_overrides.reset();
    a.para_override_base = 0;
    a.wrap_shapes.clear();
    return a;
}

}  // namespace

bool font_equal(const AreaFont& a, const AreaFont& b) {
    return all_same(font_members(a), font_members(b));
}

bool kinsoku_equal(const KinsokuSpec& a, const KinsokuSpec& b) {
    return a.type == b.type && a.hang_type == b.hang_type && a.bunri_kinshi == b.bunri_kinshi &&
           a.rensuuji == b.rensuuji && a.ideographic_space_is_space == b.ideographic_space_is_space &&
           a.no_begin == b.no_begin && a.no_end == b.no_end && a.no_separate == b.no_separate &&
           a.hanging == b.hanging;
}

bool para_attrs_equal(const AreaAttrs& a, const AreaFrame& fa, const AreaAttrs& b,
                      const AreaFrame& fb) {
    return same_bits(fa.width, fb.width) && a.vertical == b.vertical &&
           a.vertical_rl == b.vertical_rl && kinsoku_equal(a.kinsoku, b.kinsoku) &&
           font_equal(a.font, b.font) && same_bits(a.leading, b.leading) && a.align == b.align &&
           same_bits(a.indent_left, b.indent_left) && same_bits(a.indent_right, b.indent_right) &&
           same_bits(a.indent_first, b.indent_first) &&
           same_bits(a.space_before, b.space_before) && same_bits(a.space_after, b.space_after) &&
           same_bits(a.baseline_shift, b.baseline_shift) && a.hyphenate == b.hyphenate &&
           same_bits(a.inset_top, b.inset_top) && same_bits(a.inset_right, b.inset_right) &&
           same_bits(a.inset_bottom, b.inset_bottom) && same_bits(a.inset_left, b.inset_left) &&
           a.blocks.empty() && b.blocks.empty() && a.auto_leading == b.auto_leading &&
           a.skia_engine == b.skia_engine && a.hyphen_exceptions == b.hyphen_exceptions &&
           a.has_tab_interval == b.has_tab_interval && same_bits(a.tab_interval, b.tab_interval) &&
           grid_equal(a.layout_grid, b.layout_grid);
}

bool attrs_equal(const AreaAttrs& a, const AreaFrame& fa, const AreaAttrs& b,
                 const AreaFrame& fb) {
    return para_attrs_equal(a, fa, b, fb) && a.para_overrides.empty() &&
           b.para_overrides.empty() && a.shared_para_overrides == b.shared_para_overrides &&
           a.para_override_base == b.para_override_base;
}

bool area_reusable(const AreaAttrs& a, const AreaFrame& fa, const AreaAttrs& b,
                   const AreaFrame& fb, HeightChange height) {
    const bool heights = same_bits(fa.height, fb.height) ||
                         (height == HeightChange::allowed && a.valign == "top");
    return same_bits(fa.x, fb.x) && same_bits(fa.y, fb.y) && heights &&
           attrs_equal(a, fa, b, fb) && a.valign == b.valign && a.wrap_shapes.empty() &&
           b.wrap_shapes.empty() && a.leading_band == b.leading_band &&
           a.has_baseline_grid == b.has_baseline_grid && same_bits(a.grid_start, b.grid_start) &&
           same_bits(a.grid_increment, b.grid_increment) && a.first_baseline == b.first_baseline &&
           same_bits(a.first_baseline_min, b.first_baseline_min) &&
           same_bits(a.vjustify_limit, b.vjustify_limit);
}

bool setup_equal(const ParaSetup& a, const ParaSetup& b) {
    if (!all_same(setup_members(a), setup_members(b))) return false;
    if (a.tab_stops.size() != b.tab_stops.size()) return false;
    for (std::size_t i = 0; i < a.tab_stops.size(); ++i)
        if (!tab_stop_equal(a.tab_stops[i], b.tab_stops[i])) return false;
    return marker_equal(a.marker, b.marker) && kinsoku_equal(a.kinsoku, b.kinsoku);
}

bool simple_area(const AreaAttrs& attrs) {
    const AreaLayoutGrid& g = attrs.layout_grid;
    const bool grid_active = g.on && g.c > 0 && g.l > 0 && g.e > 0;
    return !attrs.vertical && !attrs.skia_engine && !grid_active && attrs.blocks.empty() &&
           attrs.para_overrides.empty();
}

std::int32_t area_setup_index(AreaSetupTable& table, const AreaAttrs& attrs,
                              const AreaFrame& frame) {
    for (std::size_t i = 0; i < table.setups.size(); ++i) {
        const auto& [a, f] = table.setups[i];
        if (para_attrs_equal(a, f, attrs, frame)) return static_cast<std::int32_t>(i);
    }
    if (table.setups.size() >= AreaSetupTable::kCapacity) return -2;
    table.setups.emplace_back(stripped(attrs), frame);
    return static_cast<std::int32_t>(table.setups.size() - 1);
}

bool runs_need_rich_composition(const std::vector<AreaRun>& runs,
                                const std::vector<AreaAttrs>& attrs) {
    for (const AreaRun& r : runs) {
        if (r.inline_object || r.font.no_break || annotation_has_content(r.font.annotation))
            return true;
    }
    for (const AreaAttrs& a : attrs)
        if (a.vertical) return true;
    if (runs.empty()) return false;
    const auto first = shaping_members(runs.front().font);
    for (const AreaRun& r : runs) {
        if (shaping_members(r.font) != first) return true;
    }
    return false;
}

}  // namespace svgscene
