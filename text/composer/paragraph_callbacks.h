#pragma once
// The answers the paragraph-wide composer asks of one paragraph while it breaks it: the width
// available to line i, the natural width of a candidate line (piecewise, with an optional check
// against the exact width: "compose-verify:" lines on standard error), and the spaces and
// characters between two break positions. Built per paragraph by the thread composing it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "text/composer/compose_profile.h"
#include "text/composer/composer_setup.h"
#include "text/composer/composer_switches.h"
#include "text/composer/fit_tests.h"
#include "text/composer/para_setup.h"
#include "text/composer/piece_widths.h"

namespace svgscene {

// A planned drop cap: its width and how many lines it spans.
struct DropCapPlan {
    bool enabled = false;
    double width = 0;
    std::uint32_t lines = 0;
};

class ParagraphCallbacks {
public:
    // The paragraph [paragraph_start, paragraph_end) of the area text `exact.measure` measures;
    // `pieces` and `exact` are borrowed for the callbacks' life.
    ParagraphCallbacks(PieceWidthTable& pieces, const ExactWidthContext& exact,
                       std::size_t paragraph_start, std::size_t paragraph_end);

    // The area's content width less the paragraph's indents (at least the caller's floor).
    double base_width = 0;
    // How far the first line's text starts in (list marker and tab).
    double first_line_shift = 0;
    const ParaSetup* setup = nullptr;
    DropCapPlan drop_cap;
    bool piecewise_on = false;
    bool verify_on = compose_verify_enabled();
    ComposeProfile* profile = nullptr;  // when profiling
    std::function<void(const std::string& line)> log;  // standard error by default

    [[nodiscard]] double line_width_for(std::size_t line, bool last) const;
    [[nodiscard]] double candidate_width(std::size_t start, std::size_t end, std::size_t line);
    // Spaces (0x20 bytes) and code points between two offsets of the paragraph.
    void break_counts(std::size_t i, std::size_t j, std::size_t& spaces,
                      std::size_t& code_points) const;

    // The setup's three answers bound to these callbacks, which must outlive it.
    void bind(ComposerSetup& setup_out);

private:
    PieceWidthTable& pieces_;
    const ExactWidthContext& exact_;
    std::size_t start_;
    std::vector<std::uint32_t> spaces_;       // cumulative, from the paragraph start
    std::vector<std::uint32_t> code_points_;  // cumulative, from the paragraph start
};

// The width of [start, end) as the area's range measurer gives it.
[[nodiscard]] double plain_width(const RangeMeasureContext& context, std::size_t start,
                                 std::size_t end);

// The setup keeps its lines together, with a positive number of next lines, or with the
// previous paragraph.
[[nodiscard]] bool has_keep_options(const ParaSetup& setup);

}  // namespace svgscene
