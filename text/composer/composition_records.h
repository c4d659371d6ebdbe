#pragma once
// What one area composition reports beside its lines: the drop caps it placed, the outcome of
// its vertical justification and the counters of how its paragraphs were broken and placed.
// Plain values carried in the area result.

#include <cstdint>

namespace svgscene {

// A drop cap placed in an area: the drop characters [start, end) of the area text, set at
// `size` and `width` wide over `lines` lines, drawn at (x, y).
struct AreaDropCap {
    bool present = false;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    double size = 0;
    double width = 0;
    std::uint32_t lines = 0;
    double x = 0;
    double y = 0;

    friend bool operator==(const AreaDropCap&, const AreaDropCap&) = default;
};

// The counters of one area composition; paragraphs taken from a memo or a helper add the
// deltas recorded when they were composed.
struct AreaComposeCounters {
    std::uint64_t composed_paragraphs = 0;   // broken by the paragraph-wide breaker
    std::uint64_t declined_paragraphs = 0;   // asked for it and broken line by line instead
    std::uint64_t complex_script_breaks = 0;
    std::uint64_t character_cuts = 0;        // cuts without a complex-script opportunity
    std::uint64_t kinsoku_moves = 0;
    std::uint64_t kinsoku_failures = 0;
    std::uint64_t hanging_characters = 0;
    std::uint64_t fallback_bands = 0;        // wrap road: a band taken after the search failed
    std::uint64_t baseline_grid_snaps = 0;
    std::uint64_t frame_grid_snaps = 0;
    std::uint64_t character_placements = 0;  // per-character placements on the frame grid
    std::uint64_t grouped_runs = 0;          // runs fitted into grid cells as one group
    std::uint64_t cjk_spaced_lines = 0;      // justified by character spacing
    std::uint64_t auto_tcy_groups = 0;       // vertical: automatic tate-chu-yoko groups
    std::uint64_t compressed_tcy_groups = 0; // vertical: groups squeezed into their cell
    std::uint64_t grid_fitted_glyphs = 0;    // vertical: upright glyphs advanced by the cell

    friend bool operator==(const AreaComposeCounters&, const AreaComposeCounters&) = default;
};

// What composing an area cost: piece-width cache answers, the total-fit breaker's nodes and its
// largest set of active nodes. A cost is no part of what was composed: an area taken from the
// memo equals the one composed afresh, so costs never make two results differ.
struct AreaComposeCost {
    std::uint64_t piece_cache_hits = 0;
    std::uint64_t piece_cache_misses = 0;
    std::uint64_t breaker_nodes = 0;
    std::uint64_t breaker_largest_active = 0;

    friend bool operator==(const AreaComposeCost&, const AreaComposeCost&) { return true; }
};

// How the area's vertical justification went.
struct AreaVerticalJustification {
    bool applied = false;
    bool not_converged = false;  // the wrap road's "justify" search ran out of rounds
    std::uint32_t iterations = 0;

    friend bool operator==(const AreaVerticalJustification&,
                           const AreaVerticalJustification&) = default;
};

}  // namespace svgscene
