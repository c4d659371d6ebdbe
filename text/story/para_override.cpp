// A resolved paragraph as the composer's paragraph override. Hyphenation and justification
// members are written only where they differ from the composer's own defaults (ParaSetup), so
// that a change of those defaults changes this comparison with them.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "text/composer/character_classes.h"
#include "text/composer/first_baseline.h"
#include "text/composer/para_setup.h"
#include "text/story/list_markers.h"
#include "text/story/paragraph_attrs.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {
namespace {

// NaN differs from everything, its default included.
template <typename T>
bool differs(const T& value, const T& reference) {
    return !(value == reference);
}

template <typename T>
void set_if_different(std::optional<T>& member, const T& value, const T& reference) {
    if (differs(value, reference)) member = value;
}

bool is_justified(const std::string& code) {
    return code == "jl" || code == "jc" || code == "jr" || code == "ja";
}

void start_breaks(const std::string& text, svgscene::AreaParaOverride& o) {
    if (text == "NextColumn") o.break_kind = 1;
    else if (text == "NextFrame") o.break_kind = 2;
    else if (text == "NextPage" || text == "NextOddPage" || text == "NextEvenPage") o.break_kind = 3;
    if (text == "NextOddPage") o.page_parity = 1;
    else if (text == "NextEvenPage") o.page_parity = 2;
}

}  // namespace

svgscene::AreaParaOverride ResolvedParaAttrs::para_override() const {
    static const svgscene::ParaSetup defaults;  // the composer's own
    svgscene::AreaParaOverride o;
    const std::string align = justification_code(justification);
    o.align = align;
    o.indent_left = left_indent;
    o.indent_right = right_indent;
    o.indent_first = first_line_indent;
    o.space_before = space_before;
    o.space_after = space_after;
    if (auto_leading) o.auto_leading = true;
    else o.leading = leading;
    if (breaks_before || !break_note.empty()) o.break_before = true;

    if (is_right_to_left()) {
        o.right_to_left = true;
        set_if_different(o.kashida_width, kashida_width, 2.0);
        if (paragraph_justification != "DefaultJustification")
            o.paragraph_justification = paragraph_justification;
    }

    if (hyphenation) {
        o.hyphenate = true;
        o.hyphen_resolved = true;
        set_if_different(o.hyphen_min_word, hyphenate_words_longer_than, defaults.hyphen_min_word);
        set_if_different(o.hyphen_after_first, hyphenate_after_first, defaults.hyphen_after);
        set_if_different(o.hyphen_before_last, hyphenate_before_last, defaults.hyphen_before);
        set_if_different(o.hyphen_capitalized, hyphenate_capitalized_words,
                         defaults.hyphen_capitalized);
        set_if_different(o.hyphen_last_word, hyphenate_last_word, defaults.hyphen_last_word);
        set_if_different(o.hyphen_ladder, hyphenate_ladder_limit, defaults.hyphen_ladder);
        set_if_different(o.hyphen_zone, hyphenation_zone, defaults.hyphen_zone);
        if (!hyphenation_language.empty()) o.hyphen_language = hyphenation_language;
    }

    if (is_justified(align)) {
        set_if_different(o.word_spacing_min, minimum_word_spacing, defaults.word_spacing_min);
        set_if_different(o.word_spacing_desired, desired_word_spacing,
                         defaults.word_spacing_desired);
        set_if_different(o.word_spacing_max, maximum_word_spacing, defaults.word_spacing_max);
        set_if_different(o.letter_spacing_min, minimum_letter_spacing,
                         defaults.letter_spacing_min);
        set_if_different(o.letter_spacing_desired, desired_letter_spacing,
                         defaults.letter_spacing_desired);
        set_if_different(o.letter_spacing_max, maximum_letter_spacing,
                         defaults.letter_spacing_max);
        set_if_different(o.glyph_scaling_min, minimum_glyph_scaling, defaults.glyph_scaling_min);
        set_if_different(o.glyph_scaling_desired, desired_glyph_scaling,
                         defaults.glyph_scaling_desired);
        set_if_different(o.glyph_scaling_max, maximum_glyph_scaling, defaults.glyph_scaling_max);
        set_if_different(o.single_word_justification, single_word_justification,
                         defaults.single_word_justification);
    }

    if (balance_ragged_lines) o.balance_ragged = true;
    if (svgscene::is_paragraph_composer(composer)) o.paragraph_composer = true;

    if (!tab_stops.empty()) {
        std::vector<svgscene::AreaTabStop> stops;
        stops.reserve(tab_stops.size());
        for (const TabStop& stop : tab_stops) stops.push_back(area_tab_stop(stop));
        o.tab_stops = std::move(stops);
    }
    set_if_different(o.indent_last, last_line_indent, 0.0);
    if (drop_cap_characters > 0 && drop_cap_lines > 1) {
        o.drop_cap_characters = drop_cap_characters;
        o.drop_cap_lines = drop_cap_lines;
        if (dropcap_detail != 0) o.drop_cap_detail = dropcap_detail;
    }

    if (keep_lines_together) o.keep_together = true;
    if (keep_all_lines_together) o.keep_all_together = true;
    set_if_different(o.keep_first, keep_first_lines, 2);
    set_if_different(o.keep_last, keep_last_lines, 2);
    set_if_different(o.keep_with_next, keep_with_next, 0);
    if (keep_with_previous) o.keep_with_previous = true;

    if (o.break_before) start_breaks(!break_note.empty() ? break_note : start_paragraph, o);

    if (list_marker && (!list_marker->text.empty() || list_marker->has_tab))
        o.list_marker = svgscene::AreaListMarker{list_marker->text, marker_width,
                                                 list_marker->has_tab, list_marker->alignment};

    if (grid_alignment != 0) {
        o.grid_alignment = grid_alignment;
        if (grid_align_first_line_only) o.grid_align_first_only = true;
    }
    if (cjk.GridGyoudori > 0) o.grid_gyoudori = cjk.GridGyoudori;
    if (cjk.ParagraphGyoudori) o.paragraph_gyoudori = true;
    if (cjk.CjkGridTracking) o.cjk_grid_tracking = true;

    const svgscene::KinsokuSpec& spec = cjk.kinsoku_spec;
    if (spec.type != 0) o.kinsoku_type = spec.type;
    if (spec.hang_type != 0) o.kinsoku_hang = spec.hang_type;
    if (svgscene::kinsoku_customised(spec)) {
        o.kinsoku = spec;  // the character sets are shared
        if (!spec.bunri_kinshi) o.kinsoku_bunri = false;
        if (!spec.rensuuji) o.kinsoku_rensuuji = false;
        if (spec.ideographic_space_is_space) o.kinsoku_space = true;
    }
    return o;
}

}  // namespace idml::proxy
