#pragma once
// The plain value records of area text that every composer entry and every producer of
// composer input exchange: annotations, kinsoku settings, area and paragraph formatting, runs,
// frames, the per-range hooks of rich text, laid-out line fragments and the results of composing
// one area or a run list over several. Copyable and movable values; text positions are UTF-8 byte
// offsets.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "text/composer/composition_records.h"
#include "text/shaping/area_font.h"

namespace svgscene {

// A width function as the story model and the layout driver pass it: a text in a font to its
// width in points. It may be empty, and then nothing is measured.
using AreaMeasure = AreaMeasureFn;

// A ruby, kenten or warichu annotation of one run as the composer draws it.
struct AreaAnnot {
    bool ruby_on = false;
    std::string ruby_text;
    bool ruby_grouped = false;
    std::int32_t ruby_alignment = 4;
    bool ruby_below = false;
    std::int32_t ruby_parent_spacing = 2;
    bool ruby_overhang = false;
    std::int32_t ruby_overhang_amount = 1;
    bool ruby_auto_align = true;
    bool ruby_auto_scaling = false;
    double ruby_parent_scaling = 66;
    double ruby_font_size = 0;
    double ruby_x_scale = 100;
    double ruby_y_scale = 100;
    double ruby_x_offset = 0;
    double ruby_y_offset = 0;
    std::uint32_t ruby_auto_tcy_digits = 0;
    bool ruby_auto_tcy_include_roman = false;
    bool ruby_auto_tcy_auto_scale = true;
    std::string ruby_fill;
    std::string ruby_font_family;
    std::string ruby_font_weight;
    std::string ruby_font_slant;
    std::int32_t kenten_kind = 0;
    std::string kenten_character;
    double kenten_placement = 0;
    bool kenten_align_left = false;
    bool kenten_below = false;
    double kenten_font_size = 0;
    double kenten_x_scale = 100;
    double kenten_y_scale = 100;
    std::string kenten_fill;
    std::string kenten_font_family;
    std::string kenten_font_weight;
    std::string kenten_font_slant;
    bool warichu_on = false;
    std::int32_t warichu_lines = 2;
    double warichu_size = 50;
    double warichu_line_spacing = 0;
    std::int32_t warichu_alignment = 0;
    std::int32_t warichu_chars_before = 2;
    std::int32_t warichu_chars_after = 2;

    friend bool operator==(const AreaAnnot&, const AreaAnnot&) = default;
};

using CodePointSet = std::vector<std::uint32_t>;

struct KinsokuSpec {
    std::int32_t type = 0;
    std::int32_t hang_type = 0;
    bool bunri_kinshi = true;
    bool rensuuji = true;
    bool ideographic_space_is_space = false;
    std::shared_ptr<const CodePointSet> no_begin;
    std::shared_ptr<const CodePointSet> no_end;
    std::shared_ptr<const CodePointSet> no_separate;
    std::shared_ptr<const CodePointSet> hanging;

    friend bool operator==(const KinsokuSpec&, const KinsokuSpec&) = default;
};

struct AreaLayoutGrid {
    bool on = false;
    double c = 0;
    double l = 0;
    double e = 0;
    std::int32_t a = 3;

    friend bool operator==(const AreaLayoutGrid&, const AreaLayoutGrid&) = default;
};

// AreaFont is the text engine's record (text/shaping/area_font.h); the composer compares two
// of them member by member when it decides whether composed text can be reused. Annotations are
// equal when they are the same object or hold equal values.
[[nodiscard]] bool operator==(const AreaFont& a, const AreaFont& b);

struct AreaTabStop {
    double position = 0;
    std::int32_t alignment = 0;  // 0 left, 1 center, 2 right, 3 on a character
    std::string alignment_character = ".";
    std::string leader;

    friend bool operator==(const AreaTabStop&, const AreaTabStop&) = default;
};

struct AreaListMarker {
    std::string text;
    double width = 0;
    bool flag = false;
    std::string alignment = "l";

    friend bool operator==(const AreaListMarker&, const AreaListMarker&) = default;
};

// The exceptions of one paragraph; an absent member means the area's value applies.
struct AreaParaOverride {
    std::optional<std::string> align;
    std::optional<double> indent_left, indent_right, indent_first;
    std::optional<double> space_before, space_after;
    std::optional<bool> hyphenate;
    std::optional<double> leading;
    std::optional<bool> auto_leading;
    std::optional<bool> break_before;
    std::optional<std::int32_t> hyphen_min_word, hyphen_after_first, hyphen_before_last;
    std::optional<bool> hyphen_capitalized, hyphen_last_word;
    std::optional<std::int32_t> hyphen_ladder;
    std::optional<double> hyphen_zone;
    std::optional<std::string> hyphen_language;
    std::optional<bool> hyphen_resolved;
    std::optional<double> word_spacing_min, word_spacing_desired, word_spacing_max;
    std::optional<double> letter_spacing_min, letter_spacing_desired, letter_spacing_max;
    std::optional<double> glyph_scaling_min, glyph_scaling_desired, glyph_scaling_max;
    std::optional<std::string> single_word_justification;
    std::optional<bool> balance_ragged;
    std::optional<bool> paragraph_composer;
    std::optional<std::vector<AreaTabStop>> tab_stops;
    std::optional<double> indent_last;
    std::optional<std::int32_t> drop_cap_characters, drop_cap_lines, drop_cap_detail;
    std::optional<bool> keep_together, keep_all_together;
    std::optional<std::int32_t> keep_first, keep_last;
    std::optional<std::int32_t> keep_with_next;
    std::optional<bool> keep_with_previous;
    std::optional<std::int32_t> page_parity;
    std::optional<std::int32_t> break_kind;
    std::optional<bool> right_to_left;
    std::optional<double> kashida_width;
    std::optional<std::string> paragraph_justification;
    std::optional<AreaListMarker> list_marker;
    std::optional<std::int32_t> second_break_before;
    std::optional<std::int32_t> grid_alignment;
    std::optional<bool> grid_align_first_only;
    std::optional<std::int32_t> grid_gyoudori;
    std::optional<bool> paragraph_gyoudori;
    std::optional<bool> cjk_grid_tracking;
    std::optional<std::int32_t> kinsoku_type, kinsoku_hang;
    std::optional<bool> kinsoku_bunri, kinsoku_rensuuji, kinsoku_space;
    std::optional<KinsokuSpec> kinsoku;

    [[nodiscard]] bool empty() const { return *this == AreaParaOverride{}; }

    friend bool operator==(const AreaParaOverride&, const AreaParaOverride&) = default;
};

// Word -> byte counts after which it may break; an empty list forbids hyphenating the word.
using HyphenExceptionMap = std::map<std::string, std::vector<std::uint64_t>>;

struct AreaWrapRect {
    double x = 0, y = 0, width = 0, height = 0;

    friend bool operator==(const AreaWrapRect&, const AreaWrapRect&) = default;
};

struct AreaAttrs {
    bool vertical = false;
    bool vertical_rl = true;
    KinsokuSpec kinsoku;
    AreaFont font;
    double leading = 19.2;
    std::string align = "l";
    std::string valign = "top";
    double indent_left = 0;
    double indent_right = 0;
    double indent_first = 0;
    double space_before = 0;
    double space_after = 0;
    double baseline_shift = 0;
    bool hyphenate = false;
    double inset_top = 0, inset_right = 0, inset_bottom = 0, inset_left = 0;
    std::vector<std::pair<std::uint64_t, double>> blocks;
    bool auto_leading = false;
    std::vector<AreaParaOverride> para_overrides;
    std::shared_ptr<const std::vector<AreaParaOverride>> shared_para_overrides;
    std::uint64_t para_override_base = 0;
    bool first_column = true;
    bool flag_b = true;
    bool skia_engine = false;
    std::vector<AreaWrapRect> wrap_shapes;
    bool leading_band = false;
    std::shared_ptr<const HyphenExceptionMap> hyphen_exceptions;
    bool has_tab_interval = false;
    double tab_interval = 0;
    std::uint32_t value_a = 0;
    std::uint32_t value_b = 0;
    bool continued = false;
    bool has_baseline_grid = false;
    double grid_start = 0;
    double grid_increment = 0;
    AreaLayoutGrid layout_grid;
    std::int32_t first_baseline = 0;
    double first_baseline_min = 0;
    double vjustify_limit = 0;

    friend bool operator==(const AreaAttrs&, const AreaAttrs&) = default;
};

struct AreaRun {
    std::string text;
    AreaFont font;
    bool inline_object = false;
    double inline_width = 0;
    double inline_height = 0;

    friend bool operator==(const AreaRun&, const AreaRun&) = default;
};

struct AreaFrame {
    double x = 0, y = 0, width = 1, height = 1;

    friend bool operator==(const AreaFrame&, const AreaFrame&) = default;
};

struct AreaRunKey {
    bool valid = true;
    std::vector<std::pair<std::uint64_t, AreaFont>> fonts;

    friend bool operator==(const AreaRunKey&, const AreaRunKey&) = default;
};

struct AreaStyleHooks {
    // The two span hooks: the advance of a story range and the largest size in it.
    std::function<double(std::size_t, std::size_t, const AreaFont&)> measure_range;
    std::function<double(std::size_t, std::size_t, const AreaFont&)> line_height;

    // Both span hooks set; one alone does not count.
    [[nodiscard]] bool has_span_hooks() const {
        return static_cast<bool>(measure_range) && static_cast<bool>(line_height);
    }

    std::function<AreaFont(std::size_t)> font_at;
    std::function<const AreaFont&(std::size_t)> font_ref_at;
    bool has_annotations = true;
    std::vector<std::pair<std::size_t, std::size_t>> no_break_ranges;
    std::uint64_t base_offset = 0;
    std::function<bool(std::size_t, std::size_t)> plain_range;
    std::function<bool(std::size_t, std::size_t)> same_run;
    std::function<bool(std::size_t, std::size_t, AreaRunKey&)> run_key;
};

struct TabSegment {
    double x = 0;
    std::string anchor;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string leader;
    double leader_from = 0;
    double leader_to = 0;

    friend bool operator==(const TabSegment&, const TabSegment&) = default;
};

struct AnnotMark {
    std::int32_t kind = 0;  // 0 ruby character, 1 kenten mark, 2 warichu
    double x = 0;
    double y = 0;
    double size = 0;
    double x_scale = 100;
    double y_scale = 100;
    std::string text;
    std::string fill;
    std::string family;
    std::string weight;
    std::string style;
    std::uint64_t base_start = 0;
    std::uint64_t base_end = 0;
    std::int32_t line_index = 0;
    bool warichu = false;
    double extent = 0;
    bool first = false;
    bool single_character = false;

    friend bool operator==(const AnnotMark&, const AnnotMark&) = default;
};

struct StyledPiece {
    double x = 0;
    double y = 0;
    double rotation = 0;
    double font_size = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::string text;
    bool flag = false;
    double scale = 100;

    friend bool operator==(const StyledPiece&, const StyledPiece&) = default;
};

struct AreaTspan {
    double x = 0;
    double y = 0;
    std::string text_anchor;
    std::string text;
    std::uint64_t text_start = 0;
    std::uint64_t next_start = 0;
    std::uint64_t text_end = 0;
    double line_font_size = 0;
    double line_height = 0;
    double text_length = 0;
    bool hyphen_added = false;
    double word_spacing_extra = 0;
    double letter_spacing_extra = 0;
    double glyph_scale = 1.0;
    double justify_remainder = 0;
    std::int32_t soft_hyphens_removed = 0;
    std::vector<TabSegment> tab_segments;
    double font_size = 0;
    std::int32_t drop_cap = 0;
    std::string marker_text;
    double marker_x = 0;
    std::string marker_anchor;
    bool has_styled_pieces = false;
    std::vector<StyledPiece> styled_pieces;
    std::vector<AnnotMark> marks;
    bool vertical = false;  // a column of vertical text; its pieces are the glyph groups

    friend bool operator==(const AreaTspan&, const AreaTspan&) = default;
};

// The line's bytes [start, end) with every soft hyphen taken out, and "-" after a hyphenated
// break; `removed` counts the soft hyphens.
[[nodiscard]] std::string fragment_text(const std::string& text, std::size_t start, std::size_t end,
                                        bool hyphenated, std::int32_t& removed);

struct AreaReflow {
    std::vector<AreaTspan> lines;
    std::uint64_t overflow_offset = 0;
    bool overflowed = false;
    bool placeholder = false;
    std::uint32_t ruby_groups = 0;
    std::uint32_t ruby_characters = 0;
    std::uint32_t kenten_marks = 0;
    std::uint32_t warichu_groups = 0;
    std::uint32_t warichu_lines = 0;
    std::uint32_t skipped_annotations = 0;
    std::uint32_t pulled_back_lines = 0;  // moved on to the next area by keep options
    std::uint32_t unmet_keeps = 0;        // keep requests that would have emptied the area
    std::vector<AreaDropCap> drop_caps;
    AreaVerticalJustification vertical_justification;
    AreaComposeCounters counters;
    AreaComposeCost cost;

    friend bool operator==(const AreaReflow&, const AreaReflow&) = default;
};

// The composition of a run list over areas: the joined text, where each run starts (one entry
// more than there are runs), one record per composed area from `first_area` on, and how the
// composition ended.
struct AreaRunsReflow {
    struct AreaResult {
        std::uint64_t start = 0;      // where the area begins in `text`
        std::uint64_t available = 0;  // bytes from `start` to the end when it was composed
        AreaReflow reflow;            // line offsets relative to `start`

        friend bool operator==(const AreaResult&, const AreaResult&) = default;
    };

    std::string text;
    std::vector<std::uint64_t> run_starts;
    std::vector<AreaResult> areas;
    bool overset = false;  // the last area was composed and text was left after it
    std::uint64_t reserved = 0;
    std::size_t first_area = 0;
    std::size_t end_area = 0;  // the area count, or the first area not composed
    bool stopped_unchanged = false;
    bool stopped_by_request = false;

    friend bool operator==(const AreaRunsReflow&, const AreaRunsReflow&) = default;
};

}  // namespace svgscene
