#pragma once
// The grids the canvas draws over the pages, measured in projected spread coordinates: the
// baseline grid of every page and the custom baseline grids of text frames, the document grid
// settings, and the CJK layout grids of pages and frames as cells. Asked by the document object
// for its view state and by the grid preferences in JSON; drawing is the canvas's.

#include <cstdint>
#include <string>
#include <vector>

#include "idml/model/item_geometry.h"
#include "idml/resources/cjk_grid_preferences.h"
#include "idml/resources/grid_data.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

struct GridRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool present = false;
};

// One baseline grid: horizontal lines filling `rect` from `start` every `increment`.
struct BaselineBand {
    Rect rect;
    double start = 0;
    double increment = 0;
    GridRgb colour;
    bool frame_grid = false;  // a text frame's own grid rather than a page's
    std::string owner;        // Self of the page or frame
};

// One layout or frame grid of character cells.
struct CellGrid {
    Rect rect;
    PathCoord origin;  // top-left corner of the first cell
    double cell_width = 0;
    double cell_height = 0;
    double column_pitch = 0;
    double row_pitch = 0;
    GridRgb colour;
    std::uint8_t kind = 0;  // 0 page layout grid, 1 frame grid
    std::int32_t every_nth = 1;
    std::string view;
    std::string owner;
    std::string source;
    std::string master_spread_page;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
};

struct GridOverlay {
    bool preference_present = false;
    bool baseline_grid_shown = false;
    bool document_grid_shown = false;
    bool document_grid_snap = false;
    bool grids_in_back = true;
    double baseline_view_threshold = 75;
    double horizontal_gridline_division = 72;
    double vertical_gridline_division = 72;
    std::int32_t horizontal_subdivision = 8;
    std::int32_t vertical_subdivision = 8;
    GridRgb grid_colour{211, 211, 211, true};
    std::vector<BaselineBand> baseline_bands;
    std::int32_t skipped_frame_baselines = 0;
    bool cjk_preference_present = false;
    bool show_all_layout_grids = false;
    bool show_all_frame_grids = true;
    bool snap_to_layout_grid = false;
    double minimum_scale = 50;
    bool icf_mode = false;
    bool circular_cells = false;
    bool show_character_count = true;
    std::vector<CellGrid> cell_grids;
    std::int32_t skipped_frame_grids = 0;
};

// Which grids to measure.
struct GridOverlayFlags {
    bool baseline = false;
    bool page_layout = false;
    bool frame = false;
};

[[nodiscard]] GridOverlay grid_overlay(DocModel& model, const GridOverlayFlags& flags);

// A cell grid of `grid`'s cells over `rect`, its origin at the rect's corner and no cells yet.
[[nodiscard]] CellGrid cell_grid_record(const CjkGridPrefs& preferences, const GridDataInfo& grid,
                                        const Rect& rect, std::uint8_t kind,
                                        const std::string& owner);

struct CellFit {
    PathCoord origin;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    double used_width = 0;
    double used_height = 0;
};

// How many whole cells fit in `rect` and where the first one sits for an alignment such as
// "TopOutside" or "CenterCompletely"; `left_page` for a left-hand page of facing pages. No cells
// when the rect, a cell size or a pitch is not a positive finite number.
[[nodiscard]] CellFit fit_cell_grid(const Rect& rect, double cell_width, double cell_height,
                                    double column_pitch, double row_pitch,
                                    const std::string& alignment, bool left_page);

}  // namespace idml::proxy
