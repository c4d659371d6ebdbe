#pragma once
// The settings handed to the paragraph-wide (total-fit) composer for one paragraph: its three
// answers about lines (available width, natural width of a candidate line, spaces and
// characters between two breaks) and the paragraph's justification values.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "text/composer/compose_profile.h"

namespace svgscene {

// (line index, is the last line) -> available width.
using LineWidthFn = std::function<double(std::size_t line, bool last)>;
// (start, end, line index) -> natural width of the candidate line [start, end).
using CandidateWidthFn = std::function<double(std::size_t start, std::size_t end, std::size_t line)>;
// (offset i, offset j, out spaces, out code points) between two break positions.
using BreakCountsFn =
    std::function<void(std::size_t i, std::size_t j, std::size_t& spaces, std::size_t& code_points)>;

struct ComposerSetup {
    LineWidthFn line_width;
    CandidateWidthFn natural_width;
    BreakCountsFn counts;
    std::size_t start_offset = 0;
    double space_width = 0;
    double default_hyphen_width = 0;
    double size = 12;
    bool justified = false;           // "jl", "jc", "jr" or "ja"
    bool justify_last_line = false;   // "ja"
    double word_spacing_min = 100, word_spacing_desired = 100, word_spacing_max = 100;
    double letter_spacing_min = 0, letter_spacing_desired = 0, letter_spacing_max = 0;
    double glyph_scaling_min = 100, glyph_scaling_desired = 100, glyph_scaling_max = 100;
    std::string single_word_justification = "j";
    bool balance_ragged = false;
    std::int32_t hyphen_ladder = 0;
    double hyphen_zone = 0;
    // A paragraph with more break positions is left to the line-by-line composition.
    std::size_t most_candidates = 20000;
    ComposeProfile* profile = nullptr;
};

}  // namespace svgscene
