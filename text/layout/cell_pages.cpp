#include "text/layout/cell_pages.h"

#include <map>
#include <string>

#include "idml/model/doc_model.h"
#include "text/story/wrap_obstacles.h"

namespace idml::proxy {

namespace {

std::int32_t whole_number(const std::string& text) {
    if (text.empty() || text.size() > 9) return -1;
    std::int32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

std::vector<std::pair<std::int32_t, std::int32_t>> cell_page_identities(
    DocModel& model, const std::vector<StoryFrameArea>& cells) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    std::map<std::string, std::int32_t> keys;
    std::map<std::int32_t, SpreadModel> spreads;
    for (const SpreadModel& spread : model.spreads()) spreads.emplace(spread.part, spread);
    for (const StoryFrameArea& cell : cells) {
        std::pair<std::int32_t, std::int32_t> identity{~cell.frame_index, -1};
        const PageItemModel frame(&model, cell.frame.part, cell.frame.node);
        const Rect b = item_spread_bounds(frame);
        const auto spread = spreads.find(cell.frame.part);
        if (b.width > 0 && b.height > 0 && spread != spreads.end()) {
            const double cx = b.x + b.width / 2;
            const double cy = b.y + b.height / 2;
            for (const PageModel& page : spread->second.pages()) {
                const Rect r = page.bounds_in(spread->second);
                if (cx < r.x || cx > r.x + r.width || cy < r.y || cy > r.y + r.height) continue;
                const std::string self = page.attr("Self");
                const auto key = keys.emplace(self, static_cast<std::int32_t>(keys.size()) + 1);
                identity = {key.first->second, whole_number(page.attr("Name"))};
                break;
            }
        }
        out.push_back(identity);
    }
    return out;
}

}  // namespace idml::proxy
