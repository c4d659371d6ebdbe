#pragma once
// Breaking one paragraph of a rectangular area into lines: its words, the total-fit breaker's
// candidates and set-up for paragraphs set with the paragraph composer, and the greedy breaker
// (hyphenation, complex-script breaks, kinsoku, emergency splitting) for the single-line
// composer and for every paragraph the total-fit breaker declines. The lines come out as
// ComposedLine records without geometry, for placement to fill in.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/composer/break_candidates.h"
#include "text/composer/composed_line.h"
#include "text/composer/composer_setup.h"
#include "text/composer/fit_tests.h"
#include "text/composer/piece_widths.h"
#include "text/composer/total_fit_breaker.h"

namespace svgscene {

// A word of a paragraph; `forced_next` is where the next line starts when a forced break (a
// U+2028 or a reserved gap) follows the word, else 0.
struct WordSpan {
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t forced_next = 0;

    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

struct WordScan {
    std::vector<WordSpan> words;
    bool soft_hyphen_seen = false;
};

// The words of [from, to) of the walk's text (offsets in the area text).
[[nodiscard]] WordScan segment_words(const BreakWalk& walk, std::size_t from, std::size_t to);

// Why a paragraph set with the paragraph composer was broken greedily after all.
enum class DeclineReason : std::uint8_t {
    none = 0,
    breaker_failed = 1,   // the total-fit breaker gave no lines
    forced_inside = 2,    // a reserved gap or a forced line break inside
    unsuitable = 3,       // one word, tabs, kinsoku sets, or characters on the frame grid
};

// What the breaking of one paragraph counts.
struct BreakingCounters {
    std::uint64_t composed_paragraphs = 0;
    std::uint64_t declined_paragraphs = 0;
    std::uint64_t complex_script_cuts = 0;
    std::uint64_t character_cuts = 0;
    std::uint64_t kinsoku_moves = 0;
    std::uint64_t kinsoku_failures = 0;
    std::uint64_t hanging_characters = 0;
    // Of the total-fit breaker, summed over paragraphs.
    std::uint64_t breaker_nodes = 0;
    std::uint64_t breaker_widths = 0;
    std::uint64_t declines_by_reason[4] = {0, 0, 0, 0};
};

// One paragraph as the area composer hands it over. Borrowed references outlive the call.
struct ParagraphBreakInput {
    std::uint64_t paragraph = 0;          // its index in the area text
    std::size_t paragraph_start = 0;
    std::size_t paragraph_end = 0;
    std::size_t composable_start = 0;     // after the drop-cap characters when there is one
    double line_width = 1;                // content width less the indents, at least 1
    double first_line_extra = 0;          // list marker shift of the first line
    DropCapRecord drop_cap;
    bool tabbed = false;
    bool on_grid = false;                 // characters placed one by one on the frame grid
    double space_width = 0;               // " " in the base font
    double size = 12;                     // the base size
    ComposeProfile* profile = nullptr;
};

// Everything a paragraph's breaking measures with: the walk (setup, text, hooks), the fit
// tests and piece table of the area, and the exact-width context of the paragraph.
struct ParagraphBreakTools {
    BreakWalk* walk = nullptr;
    FitTests* fits = nullptr;
    PieceWidthTable* pieces = nullptr;
    const ExactWidthContext* exact = nullptr;
};

// Starts the paragraph in the area's piece table: its word pieces and how its fit tests may use
// the estimate (`fit` from fit_configuration).
void begin_paragraph_pieces(PieceWidthTable& pieces, const std::vector<WordSpan>& words,
                            const FitConfig& fit);

// The candidates of the total-fit breaker for `words` of the paragraph, in order, ending with
// the final one.
[[nodiscard]] std::vector<BreakCandidate> build_break_candidates(
    BreakWalk& walk, const std::vector<WordSpan>& words, std::size_t paragraph_end);

// Whether the paragraph composer must decline before trying, and why.
[[nodiscard]] DeclineReason decline_before_breaking(const BreakWalk& walk,
                                                    const ParagraphBreakInput& input,
                                                    const std::vector<WordSpan>& words);

// The paragraph's lines. `consecutive_hyphens` carries the count of consecutive hyphenated
// lines across paragraphs. `piecewise` turns on the piece sums for the total-fit breaker.
[[nodiscard]] std::vector<ComposedLine> break_paragraph(const ParagraphBreakTools& tools,
                                                        const ParagraphBreakInput& input,
                                                        const std::vector<WordSpan>& words,
                                                        bool piecewise,
                                                        std::int32_t& consecutive_hyphens,
                                                        BreakingCounters& counters,
                                                        DeclineReason* reason = nullptr);

// The greedy breaker alone (the single-line composer and every declined paragraph).
[[nodiscard]] std::vector<ComposedLine> break_paragraph_greedy(const ParagraphBreakTools& tools,
                                                               const ParagraphBreakInput& input,
                                                               const std::vector<WordSpan>& words,
                                                               std::int32_t& consecutive_hyphens,
                                                               BreakingCounters& counters);

}  // namespace svgscene
