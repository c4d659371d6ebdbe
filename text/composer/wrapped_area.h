#pragma once
// Composing one horizontal area around text-wrap obstacles: band by band from the top, each
// band cut into free spans, each usable span filled greedily as a line of its own. Also the
// engine of vertical justification on that road (top offset and extra spacings) and the fit
// test of vertical centring. Used by the thread composing the area; keeps no state between
// runs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "text/composer/break_candidates.h"
#include "text/composer/composed_line.h"
#include "text/composer/fit_tests.h"
#include "text/composer/para_setup.h"
#include "text/composer/range_measure.h"

namespace svgscene {

// What a composition around obstacles counts.
struct WrapCounters {
    std::uint64_t fallback_bands = 0;
    std::uint64_t in_word_breaks = 0;
    std::uint64_t kinsoku_moves = 0;
    std::uint64_t kinsoku_failures = 0;
    std::uint64_t hung_punctuation = 0;
    std::uint64_t emergency_breaks = 0;
    std::uint64_t band_queries = 0;
};

// The composition's inputs (borrowed, they outlive it) and outputs (rewritten by every run).
struct WrapComposition {
    // Inputs.
    const std::string* text = nullptr;
    const AreaAttrs* attrs = nullptr;
    const AreaFont* font = nullptr;
    double font_size = 16;
    double default_leading = 19.2;
    double content_top = 0;
    double content_left = 0;
    double content_width = 1;
    double bottom = 0;           // the content bottom plus 0.01
    double min_span_width = 0;   // narrower free spans are not used
    RangeMeasureContext* measure = nullptr;  // its setup and soft-hyphen flag are set per paragraph
    const AreaMeasureFn* measure_fn = nullptr;
    double default_hyphen_width = 0;
    // The captured expectation of fits_with_top_offset.
    std::size_t expected_lines = 0;
    std::size_t expected_overflow = 0;

    // Outputs.
    std::vector<ParaSetup> setups;
    std::vector<DropCapRecord> drop_caps;
    std::vector<double> paragraph_slots;
    bool soft_hyphen_seen = false;
    std::vector<ComposedLine> lines;
    bool overflowed = false;
    std::size_t overflow_offset = 0;
    double first_baseline = 0;
    WrapCounters counters;  // accumulates over runs: the caller's statistics

    // The paragraph being composed; the range measurer points at it during a run.
    ParaSetup active_setup;
};

// Composes the whole area again from its start; `top_offset` moves the first baseline down,
// `extra_line` is added to every line advance, `extra_paragraph` to every paragraph start after
// the first.
void compose_wrapped_area(WrapComposition& c, double top_offset, double extra_line,
                          double extra_paragraph);

// The composition shifted down by `offset` keeps the expected line count and overflow offset.
[[nodiscard]] bool fits_with_top_offset(WrapComposition& c, double offset);

// The setup of paragraph `i`: the one already built by the last run, else a fresh one.
[[nodiscard]] ParaSetup paragraph_setup_at(const WrapComposition& c, std::size_t i);

}  // namespace svgscene
