#pragma once
// Composing a run list of area text into a sequence of areas, one after the other: the entry
// point the story layout and the flow planner call. This is the plain greedy form (words broken
// at spaces, one size-driven leading per line, no per-paragraph overrides, tabs, hyphenation or
// wrap exclusions); the full composer takes its place behind the same call.

#include <cstddef>
#include <functional>
#include <vector>

#include "text/composer/area_types.h"
#include "text/composer/resume_point.h"

namespace svgscene {

// Called after each area with its index.
using AreaRunsProgress = std::function<void(std::size_t)>;

// Composes the runs into frames[start_index...] with attrs of the same index (attributes missing
// for an area are the defaults). Lines hold byte ranges of the concatenated run text; a
// paragraph ends at "\n". `overflowed` is set when text is left after the last area.
[[nodiscard]] AreaRunsReflow reflow_area_runs(const std::vector<AreaRun>& runs,
                                              const std::vector<AreaFrame>& frames,
                                              const std::vector<AreaAttrs>& attrs,
                                              const AreaMeasureFn& measure,
                                              const AreaRunsOptions* options,
                                              const AreaRunsProgress& progress);

}  // namespace svgscene
