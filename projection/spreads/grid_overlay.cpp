#include "projection/spreads/grid_overlay.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "idml/model/doc_model.h"
#include "idml/model/text_frame_options.h"
#include "idml/resources/baseline_frame_grid.h"
#include "idml/resources/grid_preferences.h"
#include "idml/resources/layout_grid_resolution.h"
#include "idml/resources/ui_colours.h"
#include "projection/spreads/page_chrome.h"

namespace idml::proxy {

namespace {

constexpr double kAxisTolerance = 1e-9;
constexpr double kMaxCells = 1000000;

// A colour as the overlay hands it on: the file's colour when it resolves, else the default
// colour with the present flag clear.
GridRgb grid_rgb(const UiColourRef& ref, const char* default_name) {
    GridRgb out;
    if (ref.resolved) {
        out = {ref.red, ref.green, ref.blue, true};
    } else {
        (void)ui_colour_rgb(default_name, out.red, out.green, out.blue);
    }
    return out;
}

bool positive_area(const Rect& r) { return r.width > 0 && r.height > 0; }

// No rotation, skew or mirroring: bands and cells stay axis-aligned under it.
bool upright(const Mat2x3& m) {
    return std::fabs(m.b) <= kAxisTolerance && std::fabs(m.c) <= kAxisTolerance && m.a > 0 &&
           m.d > 0;
}

// A text frame's custom baseline grid in its own coordinates.
struct FrameBaselineGrid {
    bool applies = false;
    double first_line = 0;
    double increment = 0;
    GridRgb colour;
};

// Where a frame's custom baseline grid lies is the story layout's baseline placement; until that
// placement is available to the projection no frame grid applies, and such frames are counted
// as ones whose grid could not be placed.
FrameBaselineGrid frame_baseline_grid(DocModel&, const TextFrameModel&, const GridPreferences&) {
    return {};
}

void copy_header(const GridPreferences& g, GridOverlay& o) {
    o.preference_present = g.present;
    o.baseline_grid_shown = g.baseline_grid_shown;
    o.document_grid_shown = g.document_grid_shown;
    o.document_grid_snap = g.document_grid_snap;
    o.grids_in_back = g.grids_in_back;
    o.baseline_view_threshold = g.baseline_view_threshold;
    o.horizontal_gridline_division = g.horizontal_gridline_division;
    o.vertical_gridline_division = g.vertical_gridline_division;
    o.horizontal_subdivision = g.horizontal_subdivisions;
    o.vertical_subdivision = g.vertical_subdivisions;
    // Only a GridColor given in the file replaces the overlay's own grey; one that names no
    // colour leaves the grey, flagged as not given.
    if (g.grid_colour.present && g.grid_colour.resolved) {
        o.grid_colour = {g.grid_colour.red, g.grid_colour.green, g.grid_colour.blue, true};
    } else if (g.grid_colour.present) {
        o.grid_colour.present = false;
    }
}

void copy_cjk_header(const CjkGridPrefs& c, GridOverlay& o) {
    o.cjk_preference_present = c.present;
    o.show_all_layout_grids = c.ShowAllLayoutGrids;
    o.show_all_frame_grids = c.ShowAllFrameGrids;
    o.snap_to_layout_grid = c.SnapToLayoutGrid;
    o.minimum_scale = c.MinimumScale;
    o.icf_mode = c.ICFMode;
    o.circular_cells = c.UseCircularCells;
    o.show_character_count = c.ShowCharacterCount;
}

void page_baseline_bands(const GridPreferences& g, const std::vector<PageChromeInfo>& pages,
                         GridOverlay& o) {
    const bool from_margin = g.baseline_relative_option == "TopOfMarginOfBaselineGridRelativeOption";
    const GridRgb colour = grid_rgb(g.baseline_colour, "LightBlue");
    for (const PageChromeInfo& page : pages) {
        const double top = from_margin && positive_area(page.margin) ? page.margin.y : page.page.y;
        const double start = g.baseline_start + top;
        // A start or division too large to be a number ("1e999" in the file) gives no lines
        // the canvas could step through.
        if (!std::isfinite(start)) continue;
        o.baseline_bands.push_back(
            {page.page, start, g.baseline_division, colour, false, page.pageSelf});
    }
}

Rect frame_inset_area(const TextFrameModel& frame) {
    return frame.frame_options().inset_rect(frame.path_bounds());
}

void frame_baseline_bands(DocModel& model, const GridPreferences& g,
                          const std::vector<TextFrameModel>& frames, GridOverlay& o) {
    for (const TextFrameModel& frame : frames) {
        if (!frame.resolves()) continue;
        const BaselineFrameGrid options = effective_baseline_frame_grid(model, frame);
        if (!options.present || !options.use_custom_grid) continue;
        const Rect area = frame_inset_area(frame);
        const Mat2x3 f = frame.transform_to_spread();
        const FrameBaselineGrid grid = frame_baseline_grid(model, frame, g);
        if (!grid.applies || !upright(f)) {
            ++o.skipped_frame_baselines;
            continue;
        }
        const double start = f.b * area.x + f.d * grid.first_line + f.ty;
        const double increment = f.d * grid.increment;
        if (!(increment > 0) || !std::isfinite(increment) || !std::isfinite(start)) {
            ++o.skipped_frame_baselines;
            continue;
        }
        o.baseline_bands.push_back({transformed_bounds(f, area), start, increment, grid.colour, true,
                                    frame.attr("Self")});
    }
}

struct NotedPage {
    PageItemModel spread;
    PageItemModel page;
    std::int32_t index = 0;
};

std::vector<Rect> column_rects(const PageChromeInfo& page, const Rect& area) {
    std::vector<Rect> out;
    for (std::size_t i = 0; i + 1 < page.columnsX.size(); i += 2) {
        const double left = std::max(area.x, page.columnsX[i]);
        const double width = std::min(area.x + area.width, page.columnsX[i + 1]) - left;
        if (width > 0) out.push_back({left, area.y, width, area.height});
    }
    if (out.empty()) out.push_back(area);
    return out;
}

void page_layout_grids(DocModel& model, const CjkGridPrefs& cjk,
                       const std::vector<PageChromeInfo>& pages, GridOverlay& o) {
    std::map<std::string, NotedPage> noted;
    for (const SpreadModel& spread : model.spreads()) {
        const std::vector<PageModel> spread_pages = spread.pages();
        for (std::size_t j = 0; j < spread_pages.size(); ++j)
            noted.emplace(spread_pages[j].attr("Self"),
                          NotedPage{spread, spread_pages[j], static_cast<std::int32_t>(j)});
    }
    const bool by_side = model.facing_pages();
    for (const PageChromeInfo& page : pages) {
        const auto found = noted.find(page.pageSelf);
        if (found == noted.end()) continue;
        const NotedPage& n = found->second;
        const LayoutGridResolution resolved =
            effective_layout_grid(model, n.page, n.spread, n.index, by_side);
        if (!resolved.grid.present || !resolved.grid.is_usable(false)) continue;
        const Rect area = positive_area(page.margin) ? page.margin : page.page;
        for (const Rect& rect : column_rects(page, area)) {
            CellGrid cells = cell_grid_record(cjk, resolved.grid, rect, 0, page.pageSelf);
            const CellFit fit = fit_cell_grid(rect, cells.cell_width, cells.cell_height,
                                              cells.column_pitch, cells.row_pitch,
                                              resolved.GridStartingPoint, page.verso);
            if (fit.columns < 1 || fit.rows < 1) continue;
            cells.origin = fit.origin;
            cells.columns = fit.columns;
            cells.rows = fit.rows;
            cells.source = resolved.source;
            cells.master_spread_page = resolved.master_page_self;
            o.cell_grids.push_back(std::move(cells));
        }
    }
}

void frame_grids(const CjkGridPrefs& cjk, const std::vector<TextFrameModel>& frames,
                 GridOverlay& o) {
    for (const TextFrameModel& frame : frames) {
        const svgscene::Node* node = frame.node();
        if (!node) continue;
        const GridDataInfo grid = read_grid_child(*node, "GridDataInformation");
        if (!grid.present || !grid.is_usable(false)) continue;
        const Mat2x3 f = frame.transform_to_spread();
        if (!upright(f)) {
            ++o.skipped_frame_grids;
            continue;
        }
        const Rect area = transformed_bounds(f, frame_inset_area(frame));
        CellGrid cells = cell_grid_record(cjk, grid, area, 1, frame.attr("Self"));
        cells.source = "TextFrame";
        cells.cell_width *= f.a;
        cells.column_pitch *= f.a;
        cells.cell_height *= f.d;
        cells.row_pitch *= f.d;
        if (!(cells.column_pitch > 0) || !(cells.row_pitch > 0)) {
            ++o.skipped_frame_grids;
            continue;
        }
        const CellFit fit = fit_cell_grid(area, cells.cell_width, cells.cell_height,
                                          cells.column_pitch, cells.row_pitch, "TopInside", false);
        if (fit.columns < 1 || fit.rows < 1) {
            ++o.skipped_frame_grids;
            continue;
        }
        cells.origin = fit.origin;
        cells.columns = fit.columns;
        cells.rows = fit.rows;
        o.cell_grids.push_back(std::move(cells));
    }
}

}  // namespace

CellGrid cell_grid_record(const CjkGridPrefs& preferences, const GridDataInfo& grid,
                          const Rect& rect, std::uint8_t kind, const std::string& owner) {
    CellGrid c;
    c.rect = rect;
    c.origin = {rect.x, rect.y};
    c.cell_width = grid.cell_along(false);
    c.cell_height = grid.cell_across(false);
    c.column_pitch = grid.character_pitch(false);
    c.row_pitch = grid.line_pitch(false);
    c.colour = grid_rgb(preferences.LayoutGridColorIndex, "GridGreen");
    c.kind = kind;
    c.every_nth = std::max<std::int32_t>(1, preferences.ColorEveryNthCell);
    if (grid.with_alignment) {
        c.view = grid.grid_view_set ? grid.GridView : std::string();
    } else {
        c.view = "GridViewEnum";
    }
    c.owner = owner;
    return c;
}

CellFit fit_cell_grid(const Rect& rect, double cell_width, double cell_height,
                      double column_pitch, double row_pitch, const std::string& alignment,
                      bool left_page) {
    CellFit fit;
    fit.origin = {rect.x, rect.y};
    // NaN passes every "not above 0" test, and floor(NaN) must never reach an int conversion.
    for (const double v : {rect.x, rect.y, rect.width, rect.height, cell_width, cell_height,
                           column_pitch, row_pitch})
        if (!std::isfinite(v)) return fit;
    if (rect.width <= 0 || rect.height <= 0 || !(cell_width > 0) || !(cell_height > 0) ||
        !(column_pitch > 0) || !(row_pitch > 0))
        return fit;
    const double gap_x = column_pitch - cell_width;
    const double gap_y = row_pitch - cell_height;
    // The allowance keeps a width of exactly n cells at n when rounding leaves it a hair short.
    const double columns = std::floor((gap_x + rect.width) / column_pitch + 1e-9);
    const double rows = std::floor((gap_y + rect.height) / row_pitch + 1e-9);
    if (!(columns >= 1) || !(rows >= 1)) return fit;
    fit.columns = static_cast<std::int32_t>(std::min(columns, kMaxCells));
    fit.rows = static_cast<std::int32_t>(std::min(rows, kMaxCells));
    fit.used_width = fit.columns * column_pitch - gap_x;
    fit.used_height = fit.rows * row_pitch - gap_y;
    const double slack_x = std::max(0.0, rect.width - fit.used_width);
    const double slack_y = std::max(0.0, rect.height - fit.used_height);
    if (alignment == "CenterVertical" || alignment == "CenterCompletely") {
        fit.origin.y = rect.y + slack_y / 2;
    } else if (alignment.rfind("Bottom", 0) == 0) {
        fit.origin.y = rect.y + slack_y;
    }
    if (alignment == "CenterHorizontal" || alignment == "CenterCompletely") {
        fit.origin.x = rect.x + slack_x / 2;
    } else {
        const bool inside = alignment.find("Inside") != std::string::npos;
        // Outside is the outer edge: the right one of a right-hand page, the left one of a
        // left-hand page; inside the reverse.
        if ((!left_page && !inside) || (left_page && inside)) fit.origin.x = rect.x + slack_x;
    }
    return fit;
}

GridOverlay grid_overlay(DocModel& model, const GridOverlayFlags& flags) {
    GridOverlay o;
    const GridPreferences g = read_grid_preference(model);
    copy_header(g, o);
    const bool need_pages = flags.baseline || flags.page_layout;
    const std::vector<PageChromeInfo> pages =
        need_pages ? page_chrome_all_spreads(model) : std::vector<PageChromeInfo>{};
    const bool need_frames = flags.baseline || flags.frame;
    const std::vector<TextFrameModel> frames =
        need_frames ? model.text_frames() : std::vector<TextFrameModel>{};
    const bool page_bands =
        flags.baseline && g.baseline_division > 0 && std::isfinite(g.baseline_division);
    if (page_bands) page_baseline_bands(g, pages, o);
    if (flags.baseline) frame_baseline_bands(model, g, frames, o);
    const CjkGridPrefs cjk = read_cjk_grid_preference(model);
    copy_cjk_header(cjk, o);
    if (flags.page_layout) page_layout_grids(model, cjk, pages, o);
    if (flags.frame) frame_grids(cjk, frames, o);
    return o;
}

}  // namespace idml::proxy
