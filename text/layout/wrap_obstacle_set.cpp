#include "text/layout/wrap_obstacle_set.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "idml/model/doc_model.h"
#include "text/layout/frame_caches.h"
#include "text/layout/layout_contexts.h"
#include "text/story/text_preferences.h"

namespace idml::proxy {

namespace {

// The document memo's slot for the wrap state ("wrap" in ASCII).
constexpr std::uint64_t kWrapMemoKey = 0x77726170;

struct CachedSpread {
    std::vector<WrapObstacle> obstacles;
    std::map<std::uint64_t, std::int32_t> stacking;
    std::uint64_t master_count = 0;
};

// What the document memo remembers about text wrap, valid for one package revision: a scope
// may outlive an edit (a nested scope on the main thread, a long-lived worker), and then its
// answers must follow the document.
struct WrapMemo {
    std::uint64_t revision = 0;
    std::optional<bool> beneath_only;
    std::map<std::pair<bool, std::int32_t>, CachedSpread> spreads;
};

WrapMemo* wrap_memo(const DocModel& model) {
    DocumentMemo* memo = current_document_memo(model);
    if (!memo) return nullptr;
    // While a transaction is open its edits move no revision yet: answer afresh.
    const std::optional<std::uint64_t> revision = frame_cache_stamp(model);
    if (!revision) return nullptr;
    std::shared_ptr<void>& slot = memo->entries[kWrapMemoKey];
    if (!slot) slot = std::make_shared<WrapMemo>();
    auto* wrap = static_cast<WrapMemo*>(slot.get());
    if (wrap->revision != *revision) {
        *wrap = WrapMemo{};
        wrap->revision = *revision;
    }
    return wrap;
}

bool overlaps_vertically(double top, double bottom, const Rect& r) {
    return bottom > r.y && top < r.y + r.height;
}

// The contour's bands in the cell's coordinates, those that miss the cell dropped.
std::vector<WrapBand> bands_in_cell(const std::vector<WrapBand>& bands, const Mat2x3& inverse,
                                    const Rect& cell) {
    std::vector<WrapBand> out;
    for (const WrapBand& band : bands) {
        if (band.spans.empty()) continue;
        const Rect box{band.spans.front().left, band.top,
                       band.spans.back().right - band.spans.front().left, band.bottom - band.top};
        const Rect mapped = transformed_bounds(inverse, box);
        if (!overlaps_vertically(mapped.y, mapped.y + mapped.height, cell)) continue;
        WrapBand kept;
        kept.top = mapped.y;
        kept.bottom = mapped.y + mapped.height;
        for (const WrapSpan& span : band.spans) {
            const Rect s = transformed_bounds(
                inverse, {span.left, band.top, span.right - span.left, band.bottom - band.top});
            WrapSpan k = span;
            k.left = s.x;
            k.right = s.x + s.width;
            kept.spans.push_back(k);
        }
        out.push_back(std::move(kept));
    }
    return out;
}

bool misses_cell(const WrapObstacle& o, const Rect& b, const Rect& r) {
    if (r.x >= b.x + b.width || b.x >= r.x + r.width) return true;
    if (b.y >= r.y + r.height) return true;
    // Text below a next-column obstacle is pushed on even when the obstacle lies above the cell.
    const bool pushes_below = o.mode == "NextColumnTextWrap" && !o.inverse;
    return !pushes_below && r.y >= b.y + b.height;
}

}  // namespace

bool text_wrap_beneath_only(DocModel& model) {
    WrapMemo* memo = wrap_memo(model);
    if (memo && memo->beneath_only) return *memo->beneath_only;
    const bool value = read_text_preference(model).z_order_text_wrap;
    if (memo) memo->beneath_only = value;
    return value;
}

void wrap_obstacles_for_spreads(DocModel& model, const std::set<std::int32_t>& spreads,
                                WrapObstacleSet& set) {
    if (spreads.empty()) return;
    WrapMemo* memo = wrap_memo(model);
    if (!memo) {
        collect_wrap_obstacles(model, spreads, set);
        return;
    }
    std::set<std::int32_t> missing;
    for (std::int32_t part : spreads)
        if (set.obstacles.count(part) == 0 && memo->spreads.count({set.beneath_only, part}) == 0)
            missing.insert(part);
    if (!missing.empty()) {
        WrapObstacleSet fresh;
        fresh.beneath_only = set.beneath_only;
        collect_wrap_obstacles(model, missing, fresh);
        for (auto& [part, list] : fresh.obstacles) {
            CachedSpread& cached = memo->spreads[{set.beneath_only, part}];
            cached.obstacles = std::move(list);
            if (auto found = fresh.stacking.find(part); found != fresh.stacking.end())
                cached.stacking = std::move(found->second);
            if (auto found = fresh.master_obstacles.find(part);
                found != fresh.master_obstacles.end())
                cached.master_count = found->second;
        }
    }
    for (std::int32_t part : spreads) {
        if (set.obstacles.count(part) != 0) continue;
        const CachedSpread& cached = memo->spreads.at({set.beneath_only, part});
        set.obstacles[part] = cached.obstacles;
        if (set.beneath_only) set.stacking[part] = cached.stacking;
        set.master_total += cached.master_count;
        if (cached.master_count != 0) set.master_obstacles[part] += cached.master_count;
    }
}

void add_cell_obstacles(const LayoutCell& cell, const std::vector<WrapObstacle>& list,
                        const WrapObstacleSet& set, WrapExclusions& out,
                        std::vector<std::string>* ids) {
    if (list.empty()) return;
    Mat2x3 inverse;
    if (!mat_invert(cell.to_spread, inverse)) return;
    const Rect r{cell.x, cell.y, cell.width, cell.height};

    std::optional<std::int32_t> frame_order;
    if (set.beneath_only) {
        if (auto spread = set.stacking.find(cell.frame_ref.part); spread != set.stacking.end())
            if (auto found = spread->second.find(cell.frame_ref.node); found != spread->second.end())
                frame_order = found->second;
    }

    for (const WrapObstacle& o : list) {
        if (o.item.part == cell.frame_ref.part && o.item.node_id == cell.frame_ref.node) continue;
        if (o.item.part == cell.frame_ref.part &&
            std::find(o.member_ids.begin(), o.member_ids.end(), cell.frame_ref.node) !=
            o.member_ids.end())
            continue;
        if (frame_order && o.order < *frame_order) continue;
        const Rect b = transformed_bounds(inverse, o.bounds);
        if (misses_cell(o, b, r)) continue;

        std::vector<WrapBand> bands;
        if (o.irregular && o.mode != "JumpObjectTextWrap")
            bands = bands_in_cell(o.bands, inverse, r);
        o.add_exclusions(r, b, bands.empty() ? nullptr : &bands, out);
        if (ids) ids->resize(out.rects.size(), o.self);
    }
}

}  // namespace idml::proxy
