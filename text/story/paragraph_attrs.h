#pragma once
// The resolved composition settings of one paragraph: alignment, indents and spacing, leading,
// hyphenation, word and letter spacing and glyph scaling, keeps, drop caps, tab stops, rules,
// shading and border, span and split columns, grid alignment, direction, the Japanese
// composition settings, the bullets-and-numbering settings and the nested, line and GREP style
// lists, read once through the attribute cascade before the paragraph is composed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "idml/model/doc_model.h"
#include "text/story/cjk_list_attrs.h"
#include "text/story/paragraph_rules.h"
#include "text/story/style_lists.h"
#include "text/story/tab_stops.h"

namespace idml::proxy {

struct ListMarker;

struct ResolvedParaAttrs {
    std::string justification = "LeftAlign";
    bool auto_leading = true;
    double leading = 0;
    double left_indent = 0;
    double right_indent = 0;
    double first_line_indent = 0;
    double space_before = 0;
    double space_after = 0;
    bool breaks_before = false;
    bool hyphenation = false;
    std::int32_t hyphenate_words_longer_than = 5;
    std::int32_t hyphenate_after_first = 2;
    std::int32_t hyphenate_before_last = 2;
    bool hyphenate_capitalized_words = true;
    bool hyphenate_last_word = true;
    std::int32_t hyphenate_ladder_limit = 0;
    double hyphenation_zone = 0;
    std::string hyphenation_language;
    bool hyphenation_resolved = false;
    double minimum_word_spacing = 100;
    double desired_word_spacing = 100;
    double maximum_word_spacing = 100;
    double minimum_letter_spacing = 0;
    double desired_letter_spacing = 0;
    double maximum_letter_spacing = 0;
    double minimum_glyph_scaling = 100;
    double desired_glyph_scaling = 100;
    double maximum_glyph_scaling = 100;
    std::string single_word_justification = "j";
    bool balance_ragged_lines = false;
    bool hyphenate_across_columns = true;
    std::string composer;
    std::vector<TabStop> tab_stops;
    ListAttrs list;
    // Set by the list markers and the story layout, never by the resolver.
    std::shared_ptr<const ListMarker> list_marker;
    double marker_width = 0;
    bool continues_after_table = false;
    double last_line_indent = 0;
    std::int32_t drop_cap_characters = 0;
    std::int32_t drop_cap_lines = 0;
    std::int32_t dropcap_detail = 0;
    bool keep_lines_together = false;
    bool keep_all_lines_together = false;
    std::int32_t keep_first_lines = 2;
    std::int32_t keep_last_lines = 2;
    std::int32_t keep_with_next = 0;
    bool keep_with_previous = false;
    std::string start_paragraph = "Anywhere";
    std::string break_note;  // stored by the story layout
    ParagraphRule rule_above;
    ParagraphRule rule_below;
    bool shading_on = false;
    std::string shading_color = "Color/Black";
    std::string shading_paint;
    double shading_tint = 20;
    bool shading_overprint = false;
    std::string shading_width = "ColumnWidth";
    double shading_left_offset = 0;
    double shading_right_offset = 0;
    double shading_top_offset = 0;
    double shading_bottom_offset = 0;
    std::string shading_top_origin = "AscentTopOrigin";
    std::string shading_bottom_origin = "DescentBottomOrigin";
    bool shading_clip_to_frame = false;
    bool shading_suppress_printing = false;
    double shading_top_left_radius = 0;
    double shading_top_right_radius = 0;
    double shading_bottom_left_radius = 0;
    double shading_bottom_right_radius = 0;
    ParagraphBorder border;
    std::int32_t grid_alignment = 0;
    bool grid_align_first_line_only = false;
    CjkParaAttrs cjk;
    ParagraphStyleLists style_lists;
    // GREP expressions of `style_lists` that do not compile, in list order, for the caller to
    // report; their styles apply to nothing.
    std::vector<std::string> invalid_grep_expressions;
    std::int32_t span_column_type = 0;  // 0 single column, 1 span, 2 split
    std::int32_t span_split_column_count = 0;  // 0: all columns
    double span_min_space_before = 0;
    double span_min_space_after = 0;
    double split_inside_gutter = 6;
    double split_outside_gutter = 0;
    std::string paragraph_direction = "LeftToRightDirection";
    std::string paragraph_justification = "DefaultJustification";
    double kashida_width = 2;

    [[nodiscard]] bool is_right_to_left() const {
        return paragraph_direction == "RightToLeftDirection";
    }
    // Rules, border and shading compared member by member (a NaN makes them unequal).
    [[nodiscard]] bool same_decorations(const ResolvedParaAttrs& other) const;
    // The paragraph's exceptions as the composer takes them: what differs from the composer's
    // own defaults, plus the values every paragraph states (alignment, indents, spaces,
    // leading). Defined beside the list markers it reads (para_override.cpp).
    [[nodiscard]] svgscene::AreaParaOverride para_override() const;
};

// `character` (part -1 for none) is the paragraph's first character range and `size` the point
// size of its first character. Only reads the document.
[[nodiscard]] ResolvedParaAttrs resolve_para_attrs(DocModel& model, const PartNodeRef& paragraph,
                                                   const PartNodeRef& character, double size);

// "SingleColumn" 0, "SpanColumns" 1, "SplitColumns" 2; false (code untouched) otherwise.
[[nodiscard]] bool span_column_code(const std::string& text, std::int32_t& code);

}  // namespace idml::proxy
