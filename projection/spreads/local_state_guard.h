#pragma once
// The projector state a local re-projection (one item, one spread) borrows, taken out on entry
// and put back on every way out, an exception included: statistics, definition lists, master
// applications and context, the current spread with its offset and grid clip; and the root `svg`
// element of a parsed projection text. Private to the projector's own sources.

#include <string>
#include <utility>
#include <vector>

#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

// Puts back the projector state a local projection borrows, whatever way it ends.
struct ProxyProjector::LocalStateGuard {
    ProxyProjector& p;
    ProjectionStats stats;
    std::string master_context;
    PageItemModel spread;
    std::pair<double, double> offset;
    std::string grid_clip;
    std::vector<DefEntry> paint, clip, filter;
    std::vector<MasterApplicationEntry> masters;

    explicit LocalStateGuard(ProxyProjector& projector)
        : p(projector), stats(projector.stats_), master_context(std::move(projector.master_context_page)),
          spread(projector.current_spread_), offset(projector.current_offset_),
          grid_clip(std::move(projector.current_grid_clip_)), paint(std::move(projector.paint_defs)),
          clip(std::move(projector.clip_defs)), filter(std::move(projector.filter_defs)),
          masters(std::move(projector.master_applications)) {
        p.master_context_page.clear();
        p.current_grid_clip_.clear();
        p.paint_defs.clear();
        p.clip_defs.clear();
        p.filter_defs.clear();
        p.master_applications.clear();
    }
    ~LocalStateGuard() {
        p.stats_ = std::move(stats);
        p.master_context_page = std::move(master_context);
        p.current_spread_ = spread;
        p.current_offset_ = offset;
        p.current_grid_clip_ = std::move(grid_clip);
        p.paint_defs = std::move(paint);
        p.clip_defs = std::move(clip);
        p.filter_defs = std::move(filter);
        p.master_applications = std::move(masters);
    }
    LocalStateGuard(const LocalStateGuard&) = delete;
    LocalStateGuard& operator=(const LocalStateGuard&) = delete;
};

// The first `svg` element child of a parsed projection text; null when there is none.
inline svgscene::Node* first_svg_child(svgscene::Node& root) {
    for (svgscene::Node& child : root.children)
        if (child.is_element() && svgscene::local_name(child.name) == "svg") return &child;
    return nullptr;
}

}  // namespace idml::proxy
