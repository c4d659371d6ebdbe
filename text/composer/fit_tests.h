#pragma once
// Does a line fit? The questions line breaking asks thousands of times per paragraph, answered
// from the piecewise estimate when it is farther from the limit than a safety margin and from
// exact widths otherwise, with an optional check of every answer against the exact width
// ("fit-verify:" lines on standard error; the exact answer is always the one returned then).

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text/composer/composer_switches.h"
#include "text/composer/para_setup.h"
#include "text/composer/piece_widths.h"
#include "text/composer/range_measure.h"

namespace svgscene {

// What the exact width of a line needs. Borrowed pointers outlive the context.
struct ExactWidthContext {
    const RangeMeasureContext* measure = nullptr;
    bool uses_tabs = false;
    double area_left = 0;
    const ParaSetup* setup = nullptr;
    double drop_cap_offset = 0;  // the first line's
    bool has_marker = false;
    double marker_end = 0;
    // The final pen position of the tab layout of [start, end) begun at x0.
    std::function<double(std::size_t start, std::size_t end, double x0)> tab_layout_end;
};

// The width of the line [start, end): with tabs, laid out from the line's start position.
[[nodiscard]] double exact_line_width(const ExactWidthContext& context, std::size_t start,
                                      std::size_t end, bool first_line);

// One exact line width, measured on first use and then kept.
class LazyExactWidth {
public:
    LazyExactWidth(const ExactWidthContext& context, std::size_t start, std::size_t end,
                   bool first_line)
        : context_(context), start_(start), end_(end), first_line_(first_line) {}
    [[nodiscard]] double get() {
        if (!value_) value_ = exact_line_width(context_, start_, end_, first_line_);
        return *value_;
    }
    [[nodiscard]] bool measured() const { return value_.has_value(); }

private:
    const ExactWidthContext& context_;
    std::size_t start_, end_;
    bool first_line_;
    std::optional<double> value_;
};

// The fit tests of one paragraph over its piece table. Each answers "does not fit".
class FitTests {
public:
    // `verify` checks every estimate against the exact width (OVRA_FIT_VERIFY by default);
    // `log` receives each verification line (standard error by default).
    FitTests(PieceWidthTable& pieces, const ExactWidthContext& exact);

    bool verify;
    std::function<void(const std::string& line)> log;

    // The line [first, last) is wider than `limit` (exact answer: the lazily measured line).
    [[nodiscard]] bool overflows(std::size_t first, std::size_t last, double limit,
                                 LazyExactWidth& exact);
    // The part-word line [first, last) plus a hyphen is wider than `limit`.
    [[nodiscard]] bool hyphen_overflows(std::size_t first, std::size_t last, double hyphen_width,
                                        double limit);
    // Ragged text: the line [first, last) already leaves no more than `zone` of `available`.
    [[nodiscard]] bool reaches_zone(std::size_t first, std::size_t last, double available,
                                    double zone);

    // Over ascending `candidates` after max(line_start, position): the last whose line from
    // `line_start` is not wider than `limit`; the scan stops at the first that is.
    [[nodiscard]] std::optional<std::size_t> last_fitting_break(
        const std::vector<std::size_t>& candidates, std::size_t line_start, double limit,
        std::size_t position, bool first_line) const;

private:
    template <typename ExactWidth, typename ExactAnswer>
    bool decide(std::size_t first, std::size_t last, double extra, double limit,
                ExactWidth exact_width, ExactAnswer exact_answer);

    PieceWidthTable& pieces_;
    const ExactWidthContext& exact_;
};

// Whether a paragraph may be measured piecewise and how its fit tests use the estimate.
struct FitConfigInput {
    bool has_words = false;
    bool rich = false;                        // the run list needs style hooks
    const AreaStyleHooks* hooks = nullptr;
    std::size_t paragraph_start = 0;          // area-text offsets
    std::size_t paragraph_end = 0;
    const AreaFont* area_font = nullptr;
    bool uses_tabs = false;
    bool on_grid = false;                     // measured on the frame grid
    bool compose_piecewise = compose_piecewise_enabled();
    bool fit_pieces = fit_pieces_enabled();
};

struct FitConfig {
    bool piecewise = false;      // prefix sums may be used at all
    bool fit_by_pieces = false;  // the greedy fit tests may answer from the estimate
    double fit_margin = 0;
};

// The paragraph [paragraph_start, paragraph_end) as `measure` sees it.
[[nodiscard]] FitConfig fit_configuration(const FitConfigInput& input,
                                          const RangeMeasureContext& measure);

}  // namespace svgscene
