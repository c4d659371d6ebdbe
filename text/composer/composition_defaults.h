#pragma once
// The default records shared by area text's story model, paragraph composer and table
// projection: hyphenation and justification settings. The per-paragraph setup is ParaSetup
// (para_setup.h); the output line, tab stops, list markers, kinsoku settings and the measuring
// hooks are the composer's value records (area_types.h).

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

}  // namespace svgscene
