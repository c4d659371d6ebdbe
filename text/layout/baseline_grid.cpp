#include "text/layout/baseline_grid.h"

#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/resources/baseline_frame_grid.h"
#include "text/layout/frame_caches.h"

namespace idml::proxy {

namespace {

constexpr const char* kIncrementRefusal = "the baseline grid increment is not a positive number";
constexpr const char* kOffPageRefusal =
    "this frame is not on a page, so a page-relative baseline grid has no origin";
constexpr const char* kSingularRefusal =
    "this frame's transform is singular, so the baseline grid cannot be placed";
constexpr const char* kTurnedRefusal =
    "this frame is rotated or mirrored, so a page baseline grid is not horizontal in it";

std::array<std::uint8_t, 5> colour_bytes(const UiColourRef& c) {
    return {static_cast<std::uint8_t>(c.present), static_cast<std::uint8_t>(c.resolved), c.red,
            c.green, c.blue};
}

const PageBox* page_under(const std::vector<PageBox>& boxes, const Rect& bounds) {
    const double cx = bounds.x + bounds.width / 2;
    const double cy = bounds.y + bounds.height / 2;
    for (const PageBox& b : boxes)
        if (cx >= b.x && cx <= b.x + b.width && cy >= b.y && cy <= b.y + b.height) return &b;
    return nullptr;
}

}  // namespace

std::map<std::int32_t, std::vector<PageBox>> spread_page_boxes(
    DocModel& model, const std::set<std::int32_t>& spreads) {
    std::map<std::int32_t, std::vector<PageBox>> out;
    if (spreads.empty()) return out;
    for (const SpreadModel& spread : model.spreads()) {
        if (spreads.count(spread.part) == 0) continue;
        std::vector<PageBox>& boxes = out[spread.part];
        for (const PageModel& page : spread.pages()) {
            const Rect r = page.bounds_in(spread);
            boxes.push_back({r.x, r.y, r.width, r.height, page.margin_preference().top});
        }
    }
    return out;
}

BaselineGrid baseline_grid_for_cell(DocModel& model, const LayoutCell& cell,
                                    const GridPreferences& grid_preferences,
                                    const std::vector<PageBox>& page_boxes) {
    BaselineGrid grid;
    const PageItemModel frame(&model, cell.frame_ref.part, cell.frame_ref.node);
    BaselineFrameGrid option;
    if (frame.resolves()) option = effective_baseline_frame_grid(model, frame);

    double start = 0;
    bool frame_anchored = false;
    bool margin_anchored = false;
    double base = 0;
    if (option.present && option.use_custom_grid) {
        grid.own_grid = true;
        grid.colour = colour_bytes(option.colour);
        grid.colour_name = option.colour.text;
        start = option.starting_offset;
        grid.increment = option.increment;
        if (option.relative_option == "TopOfFrame" || option.relative_option == "TopOfInset") {
            frame_anchored = true;
            const Rect bounds = cached_path_bounds(model, cell.frame_ref);
            base = option.relative_option == "TopOfFrame"
                       ? bounds.y
                       : cached_frame_options(model, cell.frame_ref).inset_rect(bounds).y;
        }
        margin_anchored = option.relative_option == "TopOfMargin";
    } else {
        grid.colour = colour_bytes(grid_preferences.baseline_colour);
        grid.colour_name = grid_preferences.baseline_colour.text;
        start = grid_preferences.baseline_start;
        grid.increment = grid_preferences.baseline_division;
        margin_anchored = grid_preferences.baseline_relative_option ==
                          "TopOfMarginOfBaselineGridRelativeOption";
    }
    const double increment = grid.increment;
    grid.increment = 0;
    if (!(increment > 0) || !std::isfinite(increment)) {
        grid.refusal = kIncrementRefusal;
        return grid;
    }
    if (frame_anchored) {
        grid.origin = start + base;
        grid.increment = increment;
        grid.has_grid = true;
        return grid;
    }

    const PageBox* page = page_under(page_boxes, cell.spread_bounds);
    if (!page) {
        grid.refusal = kOffPageRefusal;
        return grid;
    }
    const double y0 = page->y + (margin_anchored ? page->top_margin : 0) + start;
    Mat2x3 inverse;
    if (!mat_invert(cell.to_spread, inverse)) {
        grid.refusal = kSingularRefusal;
        return grid;
    }
    const double x = cell.spread_bounds.x;
    const PathCoord first = map_point(inverse, {x, y0});
    const PathCoord second = map_point(inverse, {x, y0 + increment});
    const double mapped = second.y - first.y;
    if (!(mapped > 1e-9)) {
        grid.refusal = kTurnedRefusal;
        return grid;
    }
    grid.origin = first.y;
    grid.increment = mapped;
    grid.has_grid = true;
    return grid;
}

}  // namespace idml::proxy
