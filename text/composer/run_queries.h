#pragma once
// What the rich-text hooks answer about a range of the run list: whether it is plain (its width
// is the sum of its pieces), its style key (the font changes inside it, for memoised
// paragraphs), and the font at an offset.

#include <cstddef>
#include <vector>

#include "text/composer/area_types.h"

namespace svgscene {

// A run list as the hooks see it; both borrowed. Run r spans [bounds[r], bounds[r + 1]).
struct RunListView {
    const std::vector<std::size_t>* bounds = nullptr;
    const std::vector<AreaRun>* runs = nullptr;
};

// No run overlapping [start, end) is an inline object, kerns optically or by a value, changes
// case, sets small capitals or carries an annotation with content. True when no run overlaps.
[[nodiscard]] bool plain_range_check(const RunListView& runs, std::size_t start, std::size_t end);

// The font changes of [start, end): (offset from start, font) per overlapping run piece. False
// (the key then partial) when an inline object overlaps.
bool fill_run_key(const RunListView& runs, std::size_t start, std::size_t end, AreaRunKey& key);

// The hooks' font at `offset`; the default font when they have none.
[[nodiscard]] AreaFont font_at_offset(const AreaStyleHooks& hooks, std::size_t offset);

}  // namespace svgscene
