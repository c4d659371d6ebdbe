#pragma once
// Text-wrap obstacles: the page items of a spread (or of a master spread shown on a page) that
// push text away, with their stacking order, wrap mode and side and their contour as bands, and
// how one obstacle turns into the exclusion rectangles of the area being composed.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/model/page_item_model.h"
#include "idml/model/wrap_bands.h"
#include "text/layout/wrap_exclusions.h"

namespace idml::proxy {

// One horizontal slice of a contour with its occupied x intervals, left to right.
using WrapBand = idml::WrapBand;

struct WrapPage {
    Rect rect;
    std::int32_t side = 0;  // > 0 left-hand page, < 0 right-hand page, 0 alone on its spread
};

// Filled by the caller; `order` runs on across calls.
struct WrapGatherContext {
    std::int32_t order = 0;  // 0 for a spread's own items, -1,000,000 for master items
    std::optional<std::map<std::string, std::int32_t>> layer_ranks;
    std::int32_t default_rank = 0;
    std::optional<std::vector<WrapPage>> pages;
    std::map<std::uint64_t, std::int32_t>* orders_out = nullptr;
    bool from_master = false;
    std::optional<Mat2x3> transform;  // master spread -> the page's spread
    Rect clip;                        // the page master bands are clipped to
    std::int32_t page_side = 0;
    std::optional<std::set<std::string>> excluded;  // overridden master items
};

struct WrapObstacle {
    PageItemModel item;
    std::string self;
    Rect bounds;
    std::string mode;
    std::string side;
    bool inverse = false;
    std::vector<std::uint64_t> member_ids;
    std::vector<WrapBand> bands;
    bool irregular = false;
    std::int32_t order = 0;
    std::int32_t page_side = 0;
    bool from_master = false;

    // 2 keeps text on the left only, 1 on the right only, 0 on both sides.
    [[nodiscard]] std::int32_t side_code(const Rect& area, const Rect& bounds) const;
    // `area`, `bounds` and `bands` in the coordinates of the area being composed.
    void add_exclusions(const Rect& area, const Rect& bounds, const std::vector<WrapBand>* bands,
                        WrapExclusions& exclusions) const;
};

// Appends the obstacles of `items` and of every page item below them, in visiting order (each
// item, then its children); every visited item takes the next order.
void gather_wrap_obstacles(const std::vector<PageItemModel>& items, WrapGatherContext& context,
                           std::vector<WrapObstacle>& out);

// The node id of the item, then of every page item below it, depth first.
void collect_item_ids(const PageItemModel& item, std::vector<std::uint64_t>& out);

// Its path's bounds on the spread; for an item without a path of its own, the union of its
// children's.
[[nodiscard]] Rect item_spread_bounds(const PageItemModel& item);

}  // namespace idml::proxy
