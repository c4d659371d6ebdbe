// The wrap obstacles of whole spreads: a spread's own page items, then the items of the master
// shown on each of its pages, placed and clipped on that page; master spreads by their own items.

#include <algorithm>

#include "idml/model/doc_model.h"
#include "idml/model/wrap_master_placement.h"
#include "text/layout/wrap_obstacle_set.h"

namespace idml::proxy {

namespace {

constexpr std::int32_t kMasterOrderStart = -1000000;

WrapGatherContext base_context(const std::map<std::string, std::int32_t>* ranks,
                               std::int32_t count) {
    WrapGatherContext context;
    if (ranks) {
        context.layer_ranks = *ranks;
        context.default_rank = count;
    }
    return context;
}

// Returns the number of obstacles that came from masters.
std::uint64_t gather_spread(DocModel& model, const SpreadModel& spread,
                            const std::map<std::string, std::int32_t>* ranks, std::int32_t count,
                            std::map<std::uint64_t, std::int32_t>* stacking,
                            std::vector<WrapObstacle>& out) {
    WrapGatherContext own = base_context(ranks, count);
    std::vector<WrapPage> pages;
    for (const PageSideEntry& entry : spread_page_sides(spread)) pages.push_back({entry.rect, entry.side});
    own.pages = std::move(pages);
    own.orders_out = stacking;
    gather_wrap_obstacles(spread.child_items(), own, out);

    if (spread.attr("ShowMasterItems") == "false") return 0;
    const std::size_t own_count = out.size();
    const bool facing = model.facing_pages();
    WrapGatherContext masters = base_context(ranks, count);
    masters.order = kMasterOrderStart;  // carried on from page to page
    masters.from_master = true;
    const std::vector<PageModel> spread_pages = spread.pages();
    for (std::size_t i = 0; i < spread_pages.size(); ++i) {
        const PageModel& page = spread_pages[i];
        const MasterWrapPlacement placement =
            master_wrap_placement(spread, page, static_cast<std::int32_t>(i), facing);
        if (!placement.valid) continue;
        masters.transform = placement.matrix;
        masters.clip = placement.page_rect;
        masters.page_side = placement.side;
        masters.excluded = page.overridden_master_items();
        gather_wrap_obstacles(page.applied_master().child_items(), masters, out);
    }
    return out.size() - own_count;
}

void sort_by_order(std::vector<WrapObstacle>& list) {
    std::stable_sort(list.begin(), list.end(), [](const WrapObstacle& a, const WrapObstacle& b) {
        return a.order < b.order;
    });
}

}  // namespace

std::map<std::string, std::int32_t> layer_order(DocModel& model, std::int32_t& count) {
    std::map<std::string, std::int32_t> ranks;
    std::int32_t position = 0;
    for (const PageItemModel& layer : model.layers()) ranks[layer.attr("Self")] = position++;
    count = position;
    return ranks;
}

void collect_wrap_obstacles(DocModel& model, const std::set<std::int32_t>& spreads,
                            WrapObstacleSet& set) {
    if (spreads.empty()) return;
    std::int32_t count = 0;
    std::map<std::string, std::int32_t> ranks;
    if (set.beneath_only) ranks = layer_order(model, count);
    const std::map<std::string, std::int32_t>* rank_table = set.beneath_only ? &ranks : nullptr;
    auto wanted = [&](std::int32_t part) {
        return spreads.count(part) != 0 && set.obstacles.count(part) == 0;
    };
    for (const SpreadModel& spread : model.spreads()) {
        if (!wanted(spread.part)) continue;
        std::map<std::uint64_t, std::int32_t>* stacking =
            set.beneath_only ? &set.stacking[spread.part] : nullptr;
        std::vector<WrapObstacle>& list = set.obstacles[spread.part];
        const std::uint64_t from_masters =
            gather_spread(model, spread, rank_table, count, stacking, list);
        sort_by_order(list);
        set.master_total += from_masters;
        if (from_masters != 0) set.master_obstacles[spread.part] += from_masters;
    }
    for (const MasterSpreadModel& master : model.master_spreads()) {
        if (!wanted(master.part)) continue;
        WrapGatherContext own = base_context(rank_table, count);
        if (set.beneath_only) own.orders_out = &set.stacking[master.part];
        std::vector<WrapObstacle>& list = set.obstacles[master.part];
        gather_wrap_obstacles(master.child_items(), own, list);
        sort_by_order(list);
    }
    for (std::int32_t part : spreads) set.obstacles[part];  // a spread not found: no obstacles
}

}  // namespace idml::proxy

namespace idml {

std::map<std::int32_t, std::vector<proxy::WrapObstacle>> DocModel::spread_wrap_obstacles(
    const std::set<std::int32_t>& spread_parts, bool beneath_only) {
    proxy::WrapObstacleSet set;
    set.beneath_only = beneath_only;
    proxy::wrap_obstacles_for_spreads(*this, spread_parts, set);
    return std::move(set.obstacles);
}

}  // namespace idml
