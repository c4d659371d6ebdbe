#pragma once
// The total-fit (paragraph-wide) line breaker: among all feasible sequences of break
// candidates of one paragraph it picks the one with the least total demerits (four fitness
// classes, flagged-line penalties, a ladder limit), or declines and leaves the paragraph to the
// greedy breaker. Pure function of its inputs; safe from any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/composer/composer_setup.h"

namespace svgscene {

struct BreakCandidate {
    std::size_t next_start = 0;  // where the next line starts
    std::size_t line_end = 0;    // visible end of the line broken here
    bool adds_hyphen = false;
    bool flagged = false;  // counts as a hyphenated break
    bool final = false;    // the paragraph end (a forced break)
    std::size_t word = 0;  // 1-based number of words up to and including this break's word
    double hyphen_width = 0;

    friend bool operator==(const BreakCandidate&, const BreakCandidate&) = default;
};

struct BrokenLine {
    std::size_t start = 0;
    std::size_t next_start = 0;
    std::size_t visible_end = 0;
    std::size_t words = 0;
    bool adds_hyphen = false;
    bool forced = false;
    double ratio = 0;  // adjustment ratio: negative shrinks, positive stretches

    friend bool operator==(const BrokenLine&, const BrokenLine&) = default;
};

struct BreakResult {
    bool success = false;
    std::vector<BrokenLine> lines;
    std::size_t nodes_created = 0;
    std::size_t widths_computed = 0;
    double total_demerits = 0;
};

// Why the breaker declined; none on success.
enum class TotalFitDecline : std::uint8_t {
    none,
    no_candidates,
    too_many_candidates,
    missing_function,
    last_not_final,
    no_active_node,
    no_lines,
};

// Breaks the paragraph into `out`; the result's success flag is set with at least one line.
TotalFitDecline compose_paragraph_total_fit(BreakResult& out,
                                            const std::vector<BreakCandidate>& candidates,
                                            const ComposerSetup& setup);

// One line's adjustment ratio and feasibility as the breaker judges it (natural width `w`,
// available `u`, `spaces` and `chars` on it); also used to score other breaks the same way.
struct LineJudgement {
    bool feasible = false;
    double ratio = 0;
};
[[nodiscard]] LineJudgement judge_line(const ComposerSetup& setup, double u, double w,
                                       std::size_t spaces, std::size_t chars, bool exempt);
// 0 tight (ratio below -0.5), 1 decent, 2 loose (up to 1), 3 very loose.
[[nodiscard]] int fitness_class(double ratio);
// Demerits of a feasible line with ratio `ratio` after a line of fitness class
// `previous_class`; a flagged line after `consecutive_flagged_before` flagged ones costs more.
[[nodiscard]] double line_demerits(const ComposerSetup& setup, double ratio, bool flagged,
                                   std::int32_t consecutive_flagged_before, int previous_class);

}  // namespace svgscene
