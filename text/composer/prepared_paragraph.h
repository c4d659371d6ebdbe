#pragma once
// The stored form of a composed paragraph that the paragraph memo and the preparation threads
// hand back for reuse: its lines with offsets relative to the paragraph start, and what the
// composition carried and counted while composing it.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "text/composer/composed_line.h"

namespace svgscene {

// 48 bytes; offsets are relative to the paragraph start.
struct PreparedLine {
    std::uint64_t start = 0;
    std::uint64_t next_start = 0;
    std::uint64_t content_end = 0;
    std::uint64_t word_count = 0;
    std::uint64_t line_in_paragraph = 0;
    bool first_in_paragraph = false;
    bool hyphenated = false;
    bool forced_break = false;

    friend bool operator==(const PreparedLine&, const PreparedLine&) = default;
};

// The composition statistics a paragraph adds to (its seven counters).
using CompositionCounters = std::array<std::uint64_t, 7>;

// The carried values, the stop record and the area index belong to the composer that fills the
// record; they are only stored here.
struct PreparedParagraph {
    bool prepared = false;
    std::vector<PreparedLine> lines;
    bool soft_hyphen = false;
    std::uint32_t carried = 0;
    CompositionCounters counters{};
    std::uint64_t carried_a = 0;
    std::uint64_t carried_b = 0;
    bool stopped = false;
    std::uint64_t stop_offset = 0;  // relative to the paragraph start
    const void* stop_pointer = nullptr;
    std::uint64_t area_index = 0;
    // What the paragraph was broken for: a record serves only a paragraph of the same line
    // width, first-line extra and drop cap (all compared bit for bit).
    double line_width = 0;
    double first_line_extra = 0;
    bool drop_cap = false;
    std::uint64_t drop_cap_end = 0;  // relative to the paragraph start
    double drop_cap_width = 0;
    std::uint64_t paragraph_index = 0;  // the preparer's index of a claimed paragraph
};

// `carried` with its carried values, stop record and area index kept; marked prepared, the
// lines made relative to `base`, the soft-hyphen flag set when U+00AD starts in
// [scan_from, end) of the area text, and the counters the growth from `at_start` to `now`.
[[nodiscard]] PreparedParagraph fill_prepared_paragraph(PreparedParagraph carried,
                                                        const std::vector<ComposedLine>& lines,
                                                        std::uint64_t base, std::string_view text,
                                                        std::uint64_t scan_from, std::uint64_t end,
                                                        const CompositionCounters& now,
                                                        const CompositionCounters& at_start);

// The line back in area-text offsets; its geometry left 0 for the caller.
[[nodiscard]] ComposedLine prepared_to_line(std::uint64_t paragraph, std::uint64_t base,
                                            const PreparedLine& line);

}  // namespace svgscene
