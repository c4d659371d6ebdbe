#pragma once
// The options of a projection (window of interest, master-edit spread, Organize Pages grid,
// separation preview) and the definition entries a projection run collects for its defs block.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace idml {
class LinkProbe;
}

namespace idml::proxy {

struct ProjectOptions {
    double window_top = 0;
    double window_bottom = 0;
    std::int32_t window_min_spreads = 8;
    bool window_off = false;
    std::string single_spread_self;
    std::int32_t grid_columns = 0;
    std::int32_t grid_off = 0;
    bool separation_preview = false;
    std::vector<std::string> inks_off;
    // Show invisibles: -1 follows the document, 0 off, above 0 on.
    std::int32_t show_invisibles = -1;
    std::shared_ptr<LinkProbe> link_probe;

    // The Organize Pages grid applies.
    [[nodiscard]] bool grid_mode() const {
        return grid_off == 0 && grid_columns > 0 && single_spread_self.empty();
    }
};

struct DefEntry {
    std::string id;
    std::string markup;
};

}  // namespace idml::proxy
