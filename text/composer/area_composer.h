#pragma once
// Composing one rectangular area of horizontal text: its paragraphs broken into lines (or
// taken from the paragraph memo or the preparer), placed under one another until the area is
// full, kept together as the paragraphs ask, justified vertically and turned into output lines.
// Reentrant; runs on the calling thread, also on the preparer's helper threads.

#include <string>

#include "text/composer/area_types.h"
#include "text/composer/paragraph_memo.h"
#include "text/composer/paragraph_prep_link.h"

namespace svgscene {

// Composes `text` (the area's text, from the first byte this area is to place) into `frame`.
// `hooks`, `prep` and `memo` may be null.
[[nodiscard]] AreaReflow reflow_area_horizontal(const std::string& text, const AreaFrame& frame,
                                                const AreaAttrs& attrs,
                                                const AreaMeasureFn& measure,
                                                const AreaStyleHooks* hooks, ParaPrepIO* prep,
                                                AreaParaMemo* memo);

// How many prepared paragraphs this process refused because they were broken for another
// line width, first-line extra or drop cap.
[[nodiscard]] std::uint64_t refused_prepared_paragraphs();
// Under OVRA_PREPARED_VERIFY: prepared paragraphs composed again, and those whose lines differed.
[[nodiscard]] std::uint64_t verified_prepared_paragraphs();
[[nodiscard]] std::uint64_t differing_prepared_paragraphs();

}  // namespace svgscene
