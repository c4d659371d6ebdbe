#pragma once
// Which elements the canvas must not pick: hidden, locked, or never drawn by themselves. Used by
// the hit index while it builds and refreshes, and by the canvas on marquee results.

#include <cstdint>
#include <vector>

#include "svgscene/core/node.h"

namespace svgscene {

// `display` exactly "none", or `visibility` exactly "hidden" or "collapse"; `style` not read.
[[nodiscard]] bool node_is_hidden(const Node& element);
// `locked` exactly "1", or `data-ovra-locked` / `data-locked` exactly "true".
[[nodiscard]] bool node_is_locked(const Node& element);
// Hidden or locked for an element; false for every other node kind.
[[nodiscard]] bool node_is_hidden_or_locked(const Node& node);
// Definitions, paint servers, clip paths, filters and the named metadata-like elements (symbol,
// mask, marker, ...): never drawn by themselves, their subtrees never become leaves.
[[nodiscard]] bool node_is_non_rendering(const Node& element);

// Removes, in place and keeping the order of the rest, every id that is or lies under a hidden
// or locked element. Ids not in the tree stay. One pre-order walk that stops once every asked
// id was seen.
void drop_locked_or_hidden_ids(const Node& root, std::vector<std::uint64_t>& ids);

}  // namespace svgscene
