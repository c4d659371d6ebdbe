#include "text/layout/cell_pages.h"

#include <limits>
#include <map>
#include <string>

#include "idml/model/doc_model.h"
#include "text/story/wrap_obstacles.h"

namespace idml::proxy {

namespace {

// A name of digits that does not fit 32 bits counts as no number.
std::int32_t whole_number(const std::string& text) {
    if (text.empty()) return -1;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return -1;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

bool page_at_frame_centre(DocModel& model, const PartNodeRef& frame, SpreadModel& spread,
                          PageModel& page) {
    const Rect b = item_spread_bounds(PageItemModel(&model, frame.part, frame.node));
    if (b.width <= 0 || b.height <= 0) return false;
    const double cx = b.x + b.width / 2;
    const double cy = b.y + b.height / 2;
    for (const SpreadModel& candidate : model.spreads()) {
        if (candidate.part != frame.part) continue;
        for (const PageModel& p : candidate.pages()) {
            const Rect r = p.bounds_in(candidate);
            if (cx < r.x || cx > r.x + r.width || cy < r.y || cy > r.y + r.height) continue;
            spread = candidate;
            page = p;
            return true;
        }
    }
    return false;
}

CellPageInfo cell_pages(DocModel& model, const std::vector<LayoutCell>& cells) {
    CellPageInfo out;
    // Cells of one frame share its page.
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> by_frame;
    std::map<std::string, std::int32_t> keys;
    for (const LayoutCell& cell : cells) {
        const auto known = by_frame.find(cell.frame);
        if (known != by_frame.end()) {
            out.push_back(known->second);
            continue;
        }
        std::pair<std::int32_t, std::int32_t> identity{~cell.frame, -1};
        SpreadModel spread;
        PageModel page;
        if (page_at_frame_centre(model, cell.frame_ref, spread, page)) {
            const auto key = keys.emplace(page.attr("Self"), static_cast<std::int32_t>(keys.size()) + 1);
            identity = {key.first->second, whole_number(page.attr("Name"))};
        }
        by_frame.emplace(cell.frame, identity);
        out.push_back(identity);
    }
    return out;
}

std::vector<PlacementCell> placement_cells(const std::vector<LayoutCell>& cells,
                                           const CellPageInfo& pages) {
    std::vector<PlacementCell> out;
    out.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const LayoutCell& area = cells[i];
        PlacementCell cell;
        cell.x = area.x;
        cell.y = area.y;
        cell.width = area.width;
        cell.height = area.height;
        cell.frame_index = area.frame;
        cell.cell_index = static_cast<std::int32_t>(i);
        cell.column_index = static_cast<std::int32_t>(area.column);
        cell.page_key = i < pages.size() ? pages[i].first : ~area.frame;
        cell.page_number = i < pages.size() ? pages[i].second : -1;
        out.push_back(cell);
    }
    return out;
}

std::vector<TablePlacementBand> placement_bands(const std::vector<PlacementCell>& cells) {
    std::vector<TablePlacementBand> out;
    out.reserve(cells.size());
    for (const PlacementCell& cell : cells)
        out.push_back({cell.y, cell.y + cell.height, cell.frame_index, cell.column_index,
                       cell.page_key, cell.page_number});
    return out;
}

}  // namespace idml::proxy
