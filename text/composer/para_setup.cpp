// Building a paragraph's setup: area values, then each member its override holds.
#include "text/composer/para_setup.h"

#include "text/composer/area_text_attrs.h"

namespace svgscene {
namespace {

// Counts and codes read from a file are never negative; a negative one means "none".
std::uint32_t count_of(std::int32_t v) { return v > 0 ? static_cast<std::uint32_t>(v) : 0u; }

template <typename T, typename U>
void take(const std::optional<U>& from, T& to) {
    if (from) to = static_cast<T>(*from);
}

void take_count(const std::optional<std::int32_t>& from, std::uint32_t& to) {
    if (from) to = count_of(*from);
}

void apply_override(const AreaParaOverride& o, ParaSetup& s) {
    take(o.align, s.align);
    take(o.indent_left, s.indent_left);
    take(o.indent_right, s.indent_right);
    take(o.indent_first, s.indent_first);
    take(o.space_before, s.space_before);
    take(o.space_after, s.space_after);
    if (o.hyphenate) {
        s.hyphenate_value = *o.hyphenate ? 1u : 0u;
        s.hyphenate = *o.hyphenate;
    }
    if (o.auto_leading && *o.auto_leading) {
        s.auto_leading = true;
    } else if (o.leading) {
        s.leading = *o.leading;
        s.auto_leading = false;
    }
    take(o.break_before, s.break_before);
    take(o.hyphen_min_word, s.hyphen_min_word);
    take(o.hyphen_after_first, s.hyphen_after);
    take(o.hyphen_before_last, s.hyphen_before);
    take(o.hyphen_capitalized, s.hyphen_capitalized);
    take(o.hyphen_last_word, s.hyphen_last_word);
    take(o.hyphen_ladder, s.hyphen_ladder);
    take(o.hyphen_zone, s.hyphen_zone);
    take(o.hyphen_language, s.language);
    take(o.hyphen_resolved, s.hyq_switch);
    take(o.word_spacing_min, s.word_spacing_min);
    take(o.word_spacing_desired, s.word_spacing_desired);
    take(o.word_spacing_max, s.word_spacing_max);
    take(o.letter_spacing_min, s.letter_spacing_min);
    take(o.letter_spacing_desired, s.letter_spacing_desired);
    take(o.letter_spacing_max, s.letter_spacing_max);
    take(o.glyph_scaling_min, s.glyph_scaling_min);
    take(o.glyph_scaling_desired, s.glyph_scaling_desired);
    take(o.glyph_scaling_max, s.glyph_scaling_max);
    take(o.single_word_justification, s.single_word_justification);
    take(o.balance_ragged, s.balance_ragged);
    if (o.paragraph_composer) s.paragraph_composer = *o.paragraph_composer ? 1u : 0u;
    if (o.tab_stops) s.tab_stops = *o.tab_stops;
    take(o.indent_last, s.last_line_indent);
    take_count(o.drop_cap_characters, s.drop_cap_chars);
    take_count(o.drop_cap_lines, s.drop_cap_lines);
    take_count(o.drop_cap_detail, s.drop_cap_detail);
    take(o.keep_together, s.keep_together);
    take(o.keep_all_together, s.keep_all);
    take_count(o.keep_first, s.keep_first);
    take_count(o.keep_last, s.keep_last);
    take_count(o.keep_with_next, s.keep_with_next);
    take(o.keep_with_previous, s.keep_with_previous);
    take_count(o.page_parity, s.start_position);
    take(o.break_kind, s.break_kind);
    if (o.list_marker) s.marker = *o.list_marker;
    if (o.second_break_before) s.start_break = *o.second_break_before != 0;
    if (o.grid_alignment)
        s.grid_align = static_cast<std::uint32_t>(grid_alignment_code(*o.grid_alignment));
    take(o.grid_align_first_only, s.grid_first_line_only);
    take(o.grid_gyoudori, s.grid_value);
    take(o.paragraph_gyoudori, s.grid_flag);
    take(o.cjk_grid_tracking, s.wide_on_grid);
    // A whole record first, so that the single flags written beside it still win.
    if (o.kinsoku) s.kinsoku = *o.kinsoku;
    take(o.kinsoku_type, s.kinsoku.type);
    take(o.kinsoku_hang, s.kinsoku.hang_type);
    take(o.kinsoku_bunri, s.kinsoku.bunri_kinshi);
    take(o.kinsoku_rensuuji, s.kinsoku.rensuuji);
    take(o.kinsoku_space, s.kinsoku.ideographic_space_is_space);
}

}  // namespace

const AreaParaOverride* paragraph_override_of(const AreaAttrs& attrs, std::uint64_t paragraph) {
    const std::vector<AreaParaOverride>* list = &attrs.para_overrides;
    std::uint64_t base = 0;
    if (attrs.shared_para_overrides) {
        list = attrs.shared_para_overrides.get();
        base = attrs.para_override_base;
    }
    const std::uint64_t size = list->size();
    // base + paragraph may not wrap: both come from outside.
    if (base >= size || paragraph >= size - base) return nullptr;
    return &(*list)[base + paragraph];
}

ParaSetup paragraph_attrs(const AreaAttrs& attrs, std::uint64_t paragraph) {
    ParaSetup s;
    s.align = attrs.align;
    s.indent_left = attrs.indent_left;
    s.indent_right = attrs.indent_right;
    s.indent_first = attrs.indent_first;
    s.space_before = attrs.space_before;
    s.space_after = attrs.space_after;
    s.hyphenate = attrs.hyphenate;
    s.hyphenate_value = attrs.hyphenate ? 1u : 0u;
    s.leading = attrs.leading;
    s.auto_leading = attrs.auto_leading;
    s.has_tab_interval = attrs.has_tab_interval;
    s.tab_interval = attrs.tab_interval;
    s.kinsoku = attrs.kinsoku;
    if (const AreaParaOverride* o = paragraph_override_of(attrs, paragraph)) apply_override(*o, s);
    return s;
}

}  // namespace svgscene
