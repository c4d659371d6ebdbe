#pragma once
// The text-wrap obstacles of the spreads a story's cells lie on, gathered once per spread and
// wrap rule inside a document memo scope, and the choice of those that reach one cell, mapped
// into the cell's own coordinates as exclusions for the composer.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "text/layout/layout_cell.h"
#include "text/story/wrap_obstacles.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct WrapObstacleSet {
    // Spread (or master spread) part index -> its obstacles in paint order.
    std::map<std::int32_t, std::vector<WrapObstacle>> obstacles;
    // Spread part index -> page-item node id -> stacking order; filled only when beneath_only.
    std::map<std::int32_t, std::map<std::uint64_t, std::int32_t>> stacking;
    bool beneath_only = false;  // set by the caller: the document's ZOrderTextWrap
    std::map<std::int32_t, std::uint64_t> master_obstacles;  // obstacles that came from masters
    std::uint64_t master_total = 0;
};

// The document's ZOrderTextWrap preference (false when absent), remembered in the document memo
// while the package stays at the revision it was read at.
[[nodiscard]] bool text_wrap_beneath_only(DocModel& model);

// Fills `set` for every part index of `spreads` not yet in it. Inside a document memo scope the
// gathered spreads are cached, and the cache is dropped when the package revision has moved.
void wrap_obstacles_for_spreads(DocModel& model, const std::set<std::int32_t>& spreads,
                                WrapObstacleSet& set);

// The uncached gathering (text/layout/spread_wrap_obstacles.cpp).
void collect_wrap_obstacles(DocModel& model, const std::set<std::int32_t>& spreads,
                            WrapObstacleSet& set);

// Layer Self -> its position among designmap.xml's layers (a repeated Self keeps the last);
// `count` takes the number of layers.
[[nodiscard]] std::map<std::string, std::int32_t> layer_order(DocModel& model,
                                                              std::int32_t& count);

// Adds to `out` the exclusions of the obstacles of the cell's spread (`list`) that reach the
// cell; `ids`, when given, takes the obstacle's Self for every exclusion added. Nothing is added
// when the cell's transform is singular.
void add_cell_obstacles(const LayoutCell& cell, const std::vector<WrapObstacle>& list,
                        const WrapObstacleSet& set, WrapExclusions& out,
                        std::vector<std::string>* ids);

}  // namespace idml::proxy
