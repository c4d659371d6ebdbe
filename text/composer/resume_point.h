#pragma once
// Where and how a composition of a run list continues an earlier one: the options record that
// the run-list composer takes, and the resume point that fills it from an earlier result (the
// text offset after what the earlier areas consumed and the page ordinal the last consuming area
// carries). The story layout asks for it before it composes a run list again from a later area.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// The holder that lets a later composition of the same run list reuse a running preparer;
// defined with the paragraph preparer.
struct AreaRunsSession;

struct AreaRunsOptions {
    std::size_t first_area = 0;         // the area to begin with (clamped to the area count)
    std::uint64_t start_offset = 0;     // where that area begins in the text (clamped)
    std::vector<std::uint64_t> previous_starts;  // the earlier layout's area starts, by area
    // The unchanged test applies only to offsets at or above this; the largest value turns it
    // off.
    std::uint64_t unchanged_from = std::numeric_limits<std::uint64_t>::max();
    std::int32_t carried_page = 0;      // the page ordinal carried in (0 none)
    std::int64_t offset_delta = 0;      // added to each previous start before comparing
    std::vector<std::int32_t> previous_pages;    // the earlier carried page ordinals; may be empty
    std::function<bool(std::size_t)> stop_hook;  // true pauses before that area; may be empty
    // Holds a preparer between calls, or null. Whoever keeps the session keeps the runs, frames,
    // attributes and measure of the composition alive and unchanged until its preparer stops.
    AreaRunsSession* preparer_slot = nullptr;
};

// Options that continue the composition `areas` (composed with `earlier`, or from its first
// area's start with page 0) at area `area`: each stored area before it moves the offset to its
// start plus what it consumed (the smaller of its available length and its overflow offset); an
// area that consumed text passes on its attributes' page ordinal (`value_b`). The unchanged test
// is off; no previous starts, stop hook or preparer slot.
[[nodiscard]] AreaRunsOptions resume_point(const std::vector<AreaRunsReflow::AreaResult>& areas,
                                           const std::vector<AreaAttrs>& attrs, std::size_t area,
                                           const AreaRunsOptions* earlier);

}  // namespace svgscene
