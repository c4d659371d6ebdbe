#pragma once
// The effective settings of one paragraph of an area (`ParaSetup`) and `paragraph_attrs`, which
// builds them from the area's attributes and the paragraph's override. Every composer road reads
// a paragraph through this record.

#include <cstdint>
#include <string>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// Defaults first, then the area's values, then what the paragraph's override holds (its key in
// the paragraph-override text after each member).
struct ParaSetup {
    std::string align = "l";                         // "align"
    double indent_left = 0;                          // "il"
    double indent_right = 0;                         // "ir"
    double indent_first = 0;                         // "ifi"
    double space_before = 0;                         // "sb"
    double space_after = 0;                          // "sa"
    std::uint32_t hyphenate_value = 0;               // "hy" as 0 or 1
    double leading = 19.2;                           // "lead"
    bool auto_leading = false;                       // "lead" = "auto"
    bool break_before = false;                       // "bb"
    bool hyphenate = false;                          // "hy"
    std::int32_t hyphen_min_word = 5;                // "hyw"
    std::int32_t hyphen_after = 2;                   // "hya"
    std::int32_t hyphen_before = 2;                  // "hyb"
    bool hyphen_capitalized = true;                  // "hyc"
    bool hyphen_last_word = true;                    // "hyk"
    std::int32_t hyphen_ladder = 0;                  // "hyd"
    double hyphen_zone = 0;                          // "hyz"
    std::string language;                            // "hyg"
    bool hyq_switch = false;                         // "hyq"
    double word_spacing_min = 100;                   // "jwn"
    double word_spacing_desired = 100;               // "jwd"
    double word_spacing_max = 100;                   // "jwx"
    double letter_spacing_min = 0;                   // "jln"
    double letter_spacing_desired = 0;               // "jld"
    double letter_spacing_max = 0;                   // "jlx"
    double glyph_scaling_min = 100;                  // "jgn"
    double glyph_scaling_desired = 100;              // "jgd"
    double glyph_scaling_max = 100;                  // "jgx"
    std::string single_word_justification = "j";     // "jsw"
    bool balance_ragged = false;                     // "jbr"
    std::uint32_t paragraph_composer = 0;            // "pcm": 1 paragraph-wide composer
    std::vector<AreaTabStop> tab_stops;              // "tb"
    bool has_tab_interval = false;                   // the area's only
    double tab_interval = 0;                         // the area's only
    double last_line_indent = 0;                     // "ill"
    std::uint32_t drop_cap_chars = 0;                // "dcc"
    std::uint32_t drop_cap_lines = 0;                // "dcl"
    std::uint32_t drop_cap_detail = 0;               // "dcd"
    bool keep_together = false;                      // "kt"
    bool keep_all = false;                           // "kal"
    std::uint32_t keep_first = 2;                    // "kf"
    std::uint32_t keep_last = 2;                     // "kls"
    std::uint32_t keep_with_next = 0;                // "kwn"
    bool keep_with_previous = false;                 // "kwp"
    std::uint32_t start_position = 0;                // "bp": 1 odd page, 2 even page
    std::int32_t break_kind = 2;                     // "bk": 1 column, 2 frame, 3 page
    AreaListMarker marker{"", 0, true, "l"};         // the override's marker record
    bool start_break = false;                        // "sbk" not 0
    std::uint32_t grid_align = 0;                    // "ga", 1..6 or 0
    bool grid_first_line_only = false;               // "gaf"
    std::int32_t grid_value = 0;                     // "gy"
    bool grid_flag = false;                          // "pgy"
    bool wide_on_grid = false;                       // "cgt"
    KinsokuSpec kinsoku;                             // whole spec, then "kst" .. "kss"

    // A paragraph has a list marker when the marker text is not empty.
    [[nodiscard]] bool has_marker() const { return !marker.text.empty(); }

    friend bool operator==(const ParaSetup&, const ParaSetup&) = default;
};

// "jl", "jc", "jr" or "ja": justified, the last line left, centred, right or justified too.
[[nodiscard]] inline bool is_justified_alignment(const std::string& code) {
    return code == "jl" || code == "jc" || code == "jr" || code == "ja";
}

// The override that applies to paragraph `paragraph` of the area, or null: the shared list at
// the area's base index when the area has one, else the inline list.
[[nodiscard]] const AreaParaOverride* paragraph_override_of(const AreaAttrs& attrs,
                                                            std::uint64_t paragraph);

// The setup of paragraph `paragraph` (counted from the area's first paragraph).
[[nodiscard]] ParaSetup paragraph_attrs(const AreaAttrs& attrs, std::uint64_t paragraph);

}  // namespace svgscene
