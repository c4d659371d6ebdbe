#pragma once
// The default records shared by area text's story model, paragraph composer and table
// projection: hyphenation and justification settings and the per-paragraph attribute record.
// The output line, tab stops, list markers, kinsoku settings and the measuring hooks are the
// composer's value records (area_types.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// A paragraph's hyphenation. The defaults are plain area text's neutral baseline (hyphenation
// off), not IDML's: a paragraph override keeps only what differs from them.
struct AreaHyphenation {
    bool on = false;                      // "hy"
    std::int32_t words_longer_than = 5;   // "hyw"
    std::int32_t after_first = 2;         // "hya"
    std::int32_t before_last = 2;         // "hyb"
    bool capitalized_words = true;        // "hyc"
    bool last_word = true;                // "hyk"
    std::int32_t ladder_limit = 0;        // "hyd"
    double zone = 0;                      // "hyz", points
    std::string locale;                   // "hyg"
    bool from_dictionary = false;         // "hyq"
};

// A paragraph's word and letter spacing and glyph scaling, in percent.
struct AreaJustification {
    double min_word_spacing = 100;      // "jwn"
    double desired_word_spacing = 100;  // "jwd"
    double max_word_spacing = 100;      // "jwx"
    double min_letter_spacing = 0;      // "jln"
    double desired_letter_spacing = 0;  // "jld"
    double max_letter_spacing = 0;      // "jlx"
    double min_glyph_scaling = 100;     // "jgn"
    double desired_glyph_scaling = 100; // "jgd"
    double max_glyph_scaling = 100;     // "jgx"
    std::string single_word = "j";      // "jsw": "l", "c", "r" or "j"
    bool balance_ragged_lines = false;  // "jbr"
};

// What the composer reads for one paragraph: these defaults, then the area's values, then the
// paragraph's override.
struct AreaParaAttrs {
    std::string alignment = "l";       // "align"
    double left_indent = 0;            // "il"
    double right_indent = 0;           // "ir"
    double first_line_indent = 0;      // "ifi"
    double space_before = 0;           // "sb"
    double space_after = 0;            // "sa"
    std::int32_t hyphenate = 0;        // "hy"; always equals hyphenation.on
    double leading = 19.2;             // "lead"
    bool auto_leading = false;         // "lead" written as "auto"
    bool break_before = false;         // "bb"
    AreaHyphenation hyphenation;
    AreaJustification justification;
    std::int32_t paragraph_composer = 0;  // "pcm": 0 single-line, 1 paragraph composer
    std::vector<AreaTabStop> tab_stops;
    bool default_tab_interval_set = false;
    double default_tab_interval = 0;
    double last_line_indent = 0;       // "ill"
    std::int32_t drop_cap_characters = 0;  // "dcc"
    std::int32_t drop_cap_lines = 0;       // "dcl"
    std::int32_t drop_cap_detail = 0;      // "dcd"
    bool keep_lines_together = false;      // "kt"
    bool keep_all_lines_together = false;  // "kal"
    std::int32_t keep_first_lines = 2;     // "kf"
    std::int32_t keep_last_lines = 2;      // "kls"
    std::int32_t keep_with_next = 0;       // "kwn"
    bool keep_with_previous = false;       // "kwp"
    std::int32_t break_page_parity = 0;    // "bp": 1 odd page, 2 even page
    std::int32_t break_kind = 2;           // "bk": 1 next column, 2 next frame, 3 next page
    AreaListMarker list_marker{"", 0, true, "l"};
    bool first_of_span_group = false;      // "sbk"
    std::int32_t grid_alignment = 0;       // "ga"
    bool grid_align_first_line_only = false;  // "gaf"
    std::int32_t grid_gyoudori = 0;        // "gy"
    bool paragraph_gyoudori = false;       // "pgy"
    bool cjk_grid_tracking = false;        // "cgt"
    KinsokuSpec kinsoku;  // "kst", "ksh", "ksb", "ksr", "kss" and the four lists
};

}  // namespace svgscene
