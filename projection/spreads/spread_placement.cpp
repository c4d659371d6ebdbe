#include "projection/spreads/spread_placement.h"

#include <algorithm>
#include <cmath>

namespace idml::proxy {

namespace {

Rect page_rect(const PageItemModel& page) {
    const BoundsAttr b = page.geometric_bounds();
    return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

bool positive(const Rect& r) { return r.width > 0 && r.height > 0; }

// Grows the pages' rectangle by the pasteboard margins.
Rect with_pasteboard(DocModel& model, const SpreadModel& spread, Rect r) {
    if (!positive(r)) return r;
    const PasteboardPref pref = model.pasteboard_preference();
    const double v = pref.margin_y >= 0 ? pref.margin_y : pref.minimum_space;
    double h = pref.margin_x;
    if (h < 0) {
        h = 0;
        for (const PageModel& page : spread.pages()) {
            const BoundsAttr b = page.geometric_bounds();
            h = std::max(h, b.right - b.left);
        }
        if (!(h > 0)) h = v;
    }
    return {r.x - h, r.y - v, r.width + 2 * h, r.height + 2 * v};
}

}  // namespace

Rect spread_pages_bounds(const PageItemModel& spread) {
    Rect out;
    if (!spread.resolves()) return out;
    const Mat2x3 a = spread.item_transform().matrix;
    for (const PageModel& page : SpreadModel(spread).pages()) {
        const Mat2x3 m = mat_concat(page.item_transform().matrix, a);
        out = rect_union(out, transformed_bounds(m, page_rect(page)));
    }
    return out;
}

Rect spread_pasteboard_bounds(DocModel& model, const PageItemModel& spread) {
    return with_pasteboard(model, SpreadModel(spread), spread_pages_bounds(spread));
}

Rect spread_page_union(const PageItemModel& spread) {
    Rect u;
    for (const PageModel& page : SpreadModel(spread).pages()) u = rect_union(u, page.spread_bounds());
    return positive(u) ? rect_inflate(u, 36, 36) : u;
}

Rect spread_bounds_in_parent(const PageItemModel& spread) {
    const Rect r = spread_page_union(spread);
    if (!positive(r)) return r;
    return transformed_bounds(spread.item_transform().matrix, r);
}

SpreadSize largest_spread_size(DocModel& model) {
    SpreadSize out;
    for (const SpreadModel& spread : model.spreads()) {
        const Rect r = spread_bounds_in_parent(spread);
        out.width = std::max(out.width, r.width);
        out.height = std::max(out.height, r.height);
    }
    return out;
}

std::int32_t tiles_across(double length, double tile) {
    if (!(length > 0) || !(tile > 0)) return 1;
    // Clamped as a double first: the quotient may be far beyond any int (or infinite).
    const double n = std::floor(length / tile);
    if (!(n >= 1)) return 1;
    if (n > 4096) return 4096;
    return static_cast<std::int32_t>(n);
}

std::vector<SpreadPlacement> spread_placements(DocModel& model, const ProjectOptions& options) {
    std::vector<SpreadPlacement> out;
    const bool grid = options.grid_mode();
    std::int32_t first = 0;
    for (const SpreadModel& spread : model.spreads()) {
        SpreadPlacement p;
        p.self = spread.attr("Self");
        p.page_count = static_cast<std::int32_t>(spread.pages().size());
        p.first_page = first;
        first += p.page_count;
        p.bounds = grid ? spread_bounds_in_parent(spread) : spread_pasteboard_bounds(model, spread);
        out.push_back(std::move(p));
    }
    if (!grid) return out;
    double max_w = 0, max_h = 0;
    for (const SpreadPlacement& p : out) {
        max_w = std::max(max_w, p.bounds.width);
        max_h = std::max(max_h, p.bounds.height);
    }
    if (!(max_w > 0) || !(max_h > 0)) return out;
    const std::size_t cols = options.grid_columns < 2 ? 1 : static_cast<std::size_t>(options.grid_columns);
    for (std::size_t i = 0; i < out.size(); ++i) {
        SpreadPlacement& p = out[i];
        const double x = (max_w - p.bounds.width) * 0.5 + static_cast<double>(i % cols) * max_w;
        const double y = static_cast<double>(i / cols) * max_h;
        p.dx = x - p.bounds.x;
        p.dy = y - p.bounds.y;
        p.bounds.x = x;
        p.bounds.y = y;
    }
    return out;
}

SpreadOffsets spread_offsets(const std::vector<SpreadPlacement>& placements) {
    SpreadOffsets out;
    out.reserve(placements.size());
    for (const SpreadPlacement& p : placements) out.emplace_back(p.dx, p.dy);
    return out;
}

Rect projection_bounds(DocModel& model, const ProjectOptions& options) {
    if (!options.single_spread_self.empty()) {
        const PageItemModel spread = model.item_by_self(options.single_spread_self);
        return spread_pasteboard_bounds(model, spread);
    }
    Rect r;
    if (options.grid_mode()) {
        for (const SpreadPlacement& p : spread_placements(model, options)) r = rect_union(r, p.bounds);
        return r;
    }
    for (const SpreadModel& spread : model.spreads()) r = rect_union(r, spread_pasteboard_bounds(model, spread));
    return r;
}

}  // namespace idml::proxy
