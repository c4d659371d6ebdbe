#include "svgscene/index/align_distribute.h"

#include <algorithm>
#include <vector>

#include "svgscene/geometry/bake_shape.h"
#include "svgscene/core/scene.h"
#include "svgscene/geometry/world_bounds.h"

namespace svgscene {

namespace {

struct Item {
    std::vector<std::uint64_t> ids;
    Rect box;
    double dx = 0;
    double dy = 0;
};

std::vector<Item> make_items(const Node& root, const std::vector<std::uint64_t>& ids,
                             bool visual) {
    std::vector<Item> items;
    for (std::uint64_t id : ids) {
        Item item;
        item.ids = {id};
        item.box = item_world_bounds(root, item.ids, visual);
        items.push_back(std::move(item));
    }
    return items;
}

bool contains(const Item& item, std::uint64_t id) {
    return std::find(item.ids.begin(), item.ids.end(), id) != item.ids.end();
}

double w_of(const Rect& r) { return r.is_empty() ? 0 : r.width(); }
double h_of(const Rect& r) { return r.is_empty() ? 0 : r.height(); }

// Moves each item by its offset: into its geometry where that can be done exactly, else by a
// translation written before its transform.
bool apply_offsets(Scene& scene, const std::vector<Item>& items) {
    Transaction tx = scene.begin("position", 0);
    for (const Item& item : items) {
        if (item.dx == 0 && item.dy == 0) continue;
        for (std::uint64_t id : item.ids) {
            const Point delta{item.dx, item.dy};
            const BakeResult r = bake_translation(scene.document.root, tx, id, delta);
            if (r.baked.empty() && !r.declined.empty())
                prepend_translate(scene.document.root, tx, id, delta);
        }
    }
    const bool changed = !tx.change_set.changes.empty();
    scene.commit(tx);
    return changed;
}

bool horizontal(DistributeMode mode) {
    const auto m = static_cast<int>(mode);
    return m == 0 || m == 1 || m == 2 || m == 6;
}

}  // namespace

double edge_key(const Rect& box, DistributeMode mode) {
    switch (static_cast<int>(mode)) {
        case 0: case 6: return box.left;
        case 1: return box.is_empty() ? box.left : box.left + (box.right - box.left) / 2;
        case 2: return box.right;
        case 3: case 7: return box.top;
        case 4: return box.is_empty() ? box.top : box.top + (box.bottom - box.top) / 2;
        case 5: return box.bottom;
        default: return 0;
    }
}

bool Scene::align(const std::vector<std::uint64_t>& ids, AlignMode mode, AlignReference reference,
                  const Rect& reference_rect, bool visual_bounds, std::uint64_t key_id) {
    std::vector<Item> items = make_items(document.root, ids, visual_bounds);
    std::erase_if(items, [](const Item& i) { return i.box.is_empty(); });
    if (items.empty()) return false;
    Rect ref{0, 0, 0, 0};
    switch (reference) {
        case AlignReference::selection:
            ref = Rect{};
            for (const Item& i : items) ref.unite(i.box);
            break;
        case AlignReference::rectangle:
            ref = reference_rect;
            break;
        case AlignReference::key_object: {
            auto key = std::find_if(items.begin(), items.end(),
                                    [&](const Item& i) { return contains(i, key_id); });
            if (key_id == 0 || key == items.end()) return false;
            ref = key->box;
            break;
        }
    }
    const double L = ref.left, T = ref.top, R = ref.right, B = ref.bottom;
    for (Item& i : items) {
        const double l = i.box.left, t = i.box.top, w = w_of(i.box), h = h_of(i.box);
        switch (static_cast<int>(mode)) {
            case 0: i.dx = L - l; break;
            case 1: i.dx = (R + L) / 2 - (w / 2 + l); break;
            case 2: i.dx = R - (l + w); break;
            case 3: i.dy = T - t; break;
            case 4: i.dy = (B + T) / 2 - (h / 2 + t); break;
            case 5: i.dy = B - (t + h); break;
            default: break;
        }
    }
    return apply_offsets(*this, items);
}

bool Scene::distribute(const std::vector<std::uint64_t>& ids, DistributeMode mode,
                       bool visual_bounds, std::uint64_t key_id,
                       const DistributeSpacing& spacing) {
    std::vector<Item> items = make_items(document.root, ids, visual_bounds);
    const std::size_t c = items.size();
    if (c < 3) return false;
    for (const Item& i : items) {
        if (i.box.is_empty()) return false;
    }
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        return edge_key(a.box, mode) < edge_key(b.box, mode);
    });
    std::size_t key = 0;
    const bool has_key = key_id != 0;
    if (has_key) {
        auto it = std::find_if(items.begin(), items.end(),
                               [&](const Item& i) { return contains(i, key_id); });
        if (it == items.end()) return false;
        key = static_cast<std::size_t>(it - items.begin());
    }
    const bool across = horizontal(mode);
    std::vector<double> offset(c, 0);
    const int m = static_cast<int>(mode);
    if (m == 6 || m == 7) {
        auto near_of = [&](std::size_t k) { return across ? items[k].box.left : items[k].box.top; };
        auto extent = [&](std::size_t k) {
            return across ? w_of(items[k].box) : h_of(items[k].box);
        };
        auto far_of = [&](std::size_t k) { return near_of(k) + extent(k); };
        if (!has_key) {
            double sum = 0;
            for (std::size_t k = 0; k < c; ++k) sum += extent(k);
            double gap = (far_of(c - 1) - near_of(0) - sum) / double(c - 1);
            if (spacing.used) gap = spacing.value;
            const std::size_t last = spacing.used ? c - 1 : c - 2;
            double p = far_of(0);
            for (std::size_t k = 1; k <= last; ++k) {
                offset[k] = p + gap - near_of(k);
                p = p + gap + extent(k);
            }
        } else {
            const double gap = spacing.used ? spacing.value : 0;
            double p = far_of(key);
            for (std::size_t k = key + 1; k < c; ++k) {
                offset[k] = p + gap - near_of(k);
                p = p + gap + extent(k);
            }
            p = near_of(key);
            for (std::size_t k = key; k-- > 0;) {
                p = p - gap - extent(k);
                offset[k] = p - near_of(k);
            }
        }
    } else {
        auto key_of = [&](std::size_t k) { return edge_key(items[k].box, mode); };
        if (!has_key && !spacing.used) {
            const double f = key_of(0);
            const double s = (key_of(c - 1) - f) / double(c - 1);
            for (std::size_t k = 1; k + 1 < c; ++k) offset[k] = f + double(k) * s - key_of(k);
        } else if (spacing.used) {
            const std::size_t r = has_key ? key : 0;
            for (std::size_t k = 0; k < c; ++k)
                offset[k] = key_of(r) + (double(k) - double(r)) * spacing.value - key_of(k);
        } else {
            for (std::size_t k = 0; k < c; ++k) offset[k] = key_of(key) - key_of(k);
        }
    }
    for (std::size_t k = 0; k < c; ++k) (across ? items[k].dx : items[k].dy) = offset[k];
    return apply_offsets(*this, items);
}

}  // namespace svgscene
