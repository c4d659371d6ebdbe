#include "text/story/wrap_obstacles.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "idml/model/text_wrap.h"
#include "idml/model/wrap_contour.h"
#include "idml/model/wrap_offsets.h"

namespace idml::proxy {

namespace {

constexpr std::int32_t kLayerRankStep = 1000000;

bool positive(const Rect& r) { return r.width > 0 && r.height > 0; }

// Every walk over page items below runs on an explicit stack: transactions may nest groups far
// deeper than any stack would take. Visits `item` and the page items below it in pre-order.
template <typename Visit>
void walk_items(const std::vector<PageItemModel>& top, Visit&& visit) {
    struct Level {
        std::vector<PageItemModel> items;
        std::size_t next = 0;
    };
    std::vector<Level> stack;
    stack.push_back({top, 0});
    while (!stack.empty()) {
        Level& level = stack.back();
        if (level.next == level.items.size()) {
            stack.pop_back();
            continue;
        }
        const PageItemModel item = level.items[level.next++];
        // visit says whether to descend; it may hand back the children it already read.
        std::vector<PageItemModel> children;
        if (visit(item, children) && !children.empty()) stack.push_back({std::move(children), 0});
    }
}

// The item's own wrap, or its first child page item's (a placed image's, most often) when only
// the child's is active.
TextWrapPref wrap_in_effect(const PageItemModel& item, const std::vector<PageItemModel>& children) {
    TextWrapPref pref = item.text_wrap_pref();
    if (pref.active() || children.empty()) return pref;
    TextWrapPref from_child = children.front().text_wrap_pref();
    return from_child.active() ? from_child : pref;
}

// Visible, and on a layer that shows and does not ignore wrap.
bool wraps_from_its_layer(const PageItemModel& item) {
    if (item.attr("Visible") == "false") return false;
    const PageItemModel layer = item.layer();
    if (layer.resolves()) {
        if (layer.attr("Visible") == "false") return false;
        if (layer.attr("IgnoreWrap") == "true") return false;
    }
    return true;
}

std::vector<WrapBand> place_master_bands(const std::vector<WrapBand>& bands, const Mat2x3& m,
                                         const Rect& clip) {
    std::vector<WrapBand> placed;
    placed.reserve(bands.size());
    for (const WrapBand& band : bands) {
        WrapBand out;
        const double left = band.spans.empty() ? 0 : band.spans.front().left;
        const double right = band.spans.empty() ? 0 : band.spans.back().right;
        const Rect whole = transformed_bounds(m, {left, band.top, right - left, band.bottom - band.top});
        out.top = whole.y;
        out.bottom = whole.y + whole.height;
        for (const WrapSpan& span : band.spans) {
            const Rect r = transformed_bounds(
                m, {span.left, band.top, span.right - span.left, band.bottom - band.top});
            out.spans.push_back({r.x, r.x + r.width});
        }
        placed.push_back(std::move(out));
    }
    if (!positive(clip)) return {};
    std::vector<WrapBand> clipped;
    for (WrapBand& band : placed) {
        const double top = std::max(band.top, clip.y);
        const double bottom = std::min(band.bottom, clip.y + clip.height);
        if (!(top < bottom)) continue;
        WrapBand kept;
        kept.top = top;
        kept.bottom = bottom;
        for (const WrapSpan& span : band.spans) {
            const double x0 = std::max(span.left, clip.x);
            const double x1 = std::min(span.right, clip.x + clip.width);
            if (x0 < x1) kept.spans.push_back({x0, x1});
        }
        if (!kept.spans.empty()) clipped.push_back(std::move(kept));
    }
    return clipped;
}

std::int32_t side_of_point(const std::vector<WrapPage>& pages, double x, double y) {
    for (const WrapPage& page : pages) {
        const Rect& r = page.rect;
        if (x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height) return page.side;
    }
    return 0;
}

// Steps 7-11 for an item that wraps: its obstacle, or nothing when it has no band.
std::optional<WrapObstacle> make_obstacle(const PageItemModel& item, const TextWrapPref& pref,
                                          std::int32_t order, const WrapGatherContext& context,
                                          bool has_children) {
    const Rect spread_bounds = item_spread_bounds(item);
    if (!positive(spread_bounds)) return std::nullopt;
    WrapContourRequest request;
    request.rect = spread_bounds;
    request.max_bands = 512;
    WrapContour contour = resolve_wrap_contour(item, pref, spread_bounds, request);

    WrapObstacle obstacle;
    obstacle.item = item;
    obstacle.self = item.attr("Self");
    obstacle.mode = pref.mode;
    obstacle.side = pref.side;
    obstacle.inverse = pref.inverse;
    obstacle.bands = std::move(contour.bands);
    obstacle.bounds = contour.bounds;
    obstacle.irregular =
        obstacle.bands.size() > 1 || (obstacle.bands.size() == 1 && obstacle.bands[0].spans.size() > 1);
    obstacle.order = order;
    obstacle.from_master = context.from_master;
    if (context.transform) {
        obstacle.bands = place_master_bands(obstacle.bands, *context.transform, context.clip);
        obstacle.bounds = band_bounds(obstacle.bands);
        obstacle.page_side = context.page_side;
    } else if (context.pages) {
        obstacle.page_side =
            side_of_point(*context.pages, spread_bounds.x + spread_bounds.width / 2,
                          spread_bounds.y + spread_bounds.height / 2);
    }
    if (has_children) collect_item_ids(item, obstacle.member_ids);
    if (obstacle.bands.empty()) return std::nullopt;
    return obstacle;
}

}  // namespace

void gather_wrap_obstacles(const std::vector<PageItemModel>& items, WrapGatherContext& context,
                           std::vector<WrapObstacle>& out) {
    walk_items(items, [&](const PageItemModel& item, std::vector<PageItemModel>& children) {
        if (context.excluded && context.excluded->count(item.attr("Self")) != 0) return false;
        std::int32_t order = context.order;
        context.order += 1;
        if (context.layer_ranks) {
            const auto rank = context.layer_ranks->find(item.attr("ItemLayer"));
            const std::int64_t r =
                rank != context.layer_ranks->end() ? rank->second : context.default_rank;
            const std::int64_t ranked = order + std::int64_t{kLayerRankStep} * r;
            order = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                ranked, std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
        }
        if (context.orders_out) (*context.orders_out)[item.node_id] = order;

        children = item.child_items();
        const TextWrapPref pref = wrap_in_effect(item, children);
        const bool wraps = pref.active() && wraps_from_its_layer(item) &&
                           !(context.transform && pref.apply_to_master_page_only);
        if (wraps) {
            if (auto obstacle = make_obstacle(item, pref, order, context, !children.empty()))
                out.push_back(std::move(*obstacle));
        }
        return true;
    });
}

void collect_item_ids(const PageItemModel& item, std::vector<std::uint64_t>& out) {
    walk_items({item}, [&](const PageItemModel& visited, std::vector<PageItemModel>& children) {
        out.push_back(visited.node_id);
        children = visited.child_items();
        return true;
    });
}

Rect item_spread_bounds(const PageItemModel& item) {
    Rect result;
    walk_items({item}, [&](const PageItemModel& visited, std::vector<PageItemModel>& children) {
        const Rect own = visited.path_bounds();
        if (positive(own)) {
            result = rect_union(result, transformed_bounds(visited.transform_to_spread(), own));
            return false;
        }
        children = visited.child_items();
        return true;
    });
    return result;
}

std::int32_t WrapObstacle::side_code(const Rect& area, const Rect& b) const {
    std::string s = side;
    if (s == "TowardsSpine") s = "SideTowardsSpine";
    if (s == "AwayFromSpine") s = "SideAwayFromSpine";
    if (s == "LeftSide") return 2;
    if (s == "RightSide") return 1;
    if ((s == "SideAwayFromSpine" || s == "SideTowardsSpine") && page_side != 0) {
        const bool right_page = page_side < 0;
        if (s == "SideAwayFromSpine") return right_page ? 1 : 2;
        return right_page ? 2 : 1;
    }
    if (s == "LargestArea" || s == "SideAwayFromSpine" || s == "SideTowardsSpine") {
        const double left_room = b.x - area.x;
        const double right_room = area.x + area.width - (b.x + b.width);
        if (right_room < left_room) return 2;
        if (left_room < right_room) return 1;
        return 0;
    }
    return 0;
}

void WrapObstacle::add_exclusions(const Rect& area, const Rect& b,
                                  const std::vector<WrapBand>* bands,
                                  WrapExclusions& exclusions) const {
    const double m = std::max(area.width, area.height) + 10000;
    const double L = area.x - m;
    const double R = area.x + area.width + m;
    auto span = [&](double x0, double x1, double y0, double y1) {
        exclusions.add({x0, y0, x1 - x0, y1 - y0});
    };
    if (mode == "JumpObjectTextWrap") {
        span(L, R, b.y, b.y + b.height);
        return;
    }
    if (mode == "NextColumnTextWrap") {
        span(L, R, b.y, area.y + area.height + m);
        return;
    }
    const std::int32_t s = side_code(area, b);
    constexpr double kEps = 1e-6;
    const bool has_bands = bands && !bands->empty();
    if (inverse) {
        const double top = has_bands ? bands->front().top : b.y;
        const double bottom = has_bands ? bands->back().bottom : b.y + b.height;
        span(L, R, top - kEps, top + kEps);
        span(L, R, bottom - kEps, bottom + kEps);
        if (!has_bands) {
            span(L, b.x, b.y, b.y + b.height);
            span(b.x + b.width, R, b.y, b.y + b.height);
            return;
        }
        for (const WrapBand& band : *bands) {
            const double y0 = band.top + kEps;
            const double y1 = band.bottom - kEps;
            if (!(y0 < y1)) continue;
            double from = L;
            for (const WrapSpan& interval : band.spans) {
                span(from, interval.left, y0, y1);
                from = interval.right;
            }
            span(from, R, y0, y1);
        }
        return;
    }
    if (!has_bands) {
        double x0 = b.x;
        double x1 = b.x + b.width;
        if (s == 2) x1 = std::max(x1, R);
        if (s == 1) x0 = std::min(x0, L);
        span(x0, x1, b.y, b.y + b.height);
        return;
    }
    for (const WrapBand& band : *bands) {
        const double y0 = band.top + kEps;
        const double y1 = band.bottom - kEps;
        if (band.spans.empty() || !(y0 < y1)) continue;
        for (std::size_t i = 0; i < band.spans.size(); ++i) {
            double x0 = band.spans[i].left;
            double x1 = band.spans[i].right;
            if (s == 2 && i + 1 == band.spans.size()) x1 = std::max(x1, R);
            if (s == 1 && i == 0) x0 = std::min(x0, L);
            span(x0, x1, y0, y1);
        }
    }
}

}  // namespace idml::proxy
