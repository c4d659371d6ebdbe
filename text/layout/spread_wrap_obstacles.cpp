// The wrap obstacles of whole spreads: a spread's own page items, then the items of the master
// shown on each of its pages, placed and clipped on that page; master spreads by their own items.

#include <algorithm>

#include "idml/model/doc_model.h"
#include "idml/model/wrap_master_placement.h"
#include "text/story/wrap_obstacles.h"

namespace idml {

namespace {

constexpr std::int32_t kMasterOrderStart = -1000000;

std::map<std::string, std::int32_t> layer_order(DocModel& model, std::int32_t& count) {
    std::map<std::string, std::int32_t> ranks;
    std::int32_t position = 0;
    for (const PageItemModel& layer : model.layers()) ranks[layer.attr("Self")] = position++;
    count = position;
    return ranks;
}

proxy::WrapGatherContext base_context(DocModel& model, bool beneath_only) {
    proxy::WrapGatherContext context;
    if (beneath_only) {
        std::int32_t count = 0;
        context.layer_ranks = layer_order(model, count);
        context.default_rank = count;
    }
    return context;
}

void gather_spread(DocModel& model, const SpreadModel& spread, bool beneath_only,
                   std::vector<proxy::WrapObstacle>& out) {
    proxy::WrapGatherContext own = base_context(model, beneath_only);
    std::vector<proxy::WrapPage> pages;
    for (const PageSideEntry& entry : spread_page_sides(spread)) pages.push_back({entry.rect, entry.side});
    own.pages = std::move(pages);
    gather_wrap_obstacles(spread.child_items(), own, out);

    if (spread.attr("ShowMasterItems") == "false") return;
    const bool facing = model.facing_pages();
    proxy::WrapGatherContext masters = base_context(model, beneath_only);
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
}

}  // namespace

std::map<std::int32_t, std::vector<proxy::WrapObstacle>> DocModel::spread_wrap_obstacles(
    const std::set<std::int32_t>& spread_parts, bool beneath_only) {
    std::map<std::int32_t, std::vector<proxy::WrapObstacle>> result;
    if (spread_parts.empty()) return result;
    for (const SpreadModel& spread : spreads()) {
        if (spread_parts.count(spread.part) == 0 || result.count(spread.part) != 0) continue;
        gather_spread(*this, spread, beneath_only, result[spread.part]);
    }
    for (const MasterSpreadModel& master : master_spreads()) {
        if (spread_parts.count(master.part) == 0 || result.count(master.part) != 0) continue;
        proxy::WrapGatherContext own = base_context(*this, beneath_only);
        gather_wrap_obstacles(master.child_items(), own, result[master.part]);
    }
    for (std::int32_t part : spread_parts) {
        std::vector<proxy::WrapObstacle>& list = result[part];
        std::stable_sort(list.begin(), list.end(),
                         [](const proxy::WrapObstacle& a, const proxy::WrapObstacle& b) {
                             return a.order < b.order;
                         });
    }
    return result;
}

}  // namespace idml
