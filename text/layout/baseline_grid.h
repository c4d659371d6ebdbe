#pragma once
// Where a cell's baseline grid lies in the frame's own coordinates: the frame's custom grid, or
// the document's grid anchored to the page under the cell, mapped through the cell's transform.
// The cell-area pass gives it to the composer; the projector draws it.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "idml/resources/grid_preferences.h"
#include "text/layout/layout_cell.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct PageBox {
    double x = 0, y = 0, width = 0, height = 0;  // the page's bounds in spread coordinates
    double top_margin = 0;                       // its MarginPreference Top; 0 without one
};

struct BaselineGrid {
    bool has_grid = false;
    bool own_grid = false;  // the frame's custom baseline grid was used
    double origin = 0;      // y of the first grid line in the frame's inner coordinates
    double increment = 0;
    // As the source gives them, for drawing: present flag, resolved flag, red, green, blue.
    std::array<std::uint8_t, 5> colour{};
    std::string colour_name;
    std::string refusal;  // empty unless the grid could not be placed
};

// Spread part index -> the page boxes of that spread in page order, for the spreads in `spreads`.
[[nodiscard]] std::map<std::int32_t, std::vector<PageBox>> spread_page_boxes(
    DocModel& model, const std::set<std::int32_t>& spreads);

// `page_boxes` are those of the cell's spread (possibly none).
[[nodiscard]] BaselineGrid baseline_grid_for_cell(DocModel& model, const LayoutCell& cell,
                                                  const GridPreferences& grid_preferences,
                                                  const std::vector<PageBox>& page_boxes);

}  // namespace idml::proxy
