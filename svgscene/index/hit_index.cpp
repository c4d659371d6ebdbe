#include "svgscene/index/hit_index.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "svgscene/geometry/element_outline.h"
#include "svgscene/index/hit_filter.h"
#include "svgscene/index/hit_leaf_geometry.h"
#include "svgscene/index/layer_gate.h"

namespace svgscene {

namespace {

double centre_x(const Rect& r) { return r.left + r.right; }
double centre_y(const Rect& r) { return r.top + r.bottom; }

std::int32_t build_node(const HitIndex& index, std::uint32_t first, std::uint32_t count,
                        int depth) {
    const auto self = static_cast<std::int32_t>(index.nodes.size());
    index.nodes.push_back(HitBvhNode{});
    Rect box, centres;
    for (std::uint32_t i = first; i < first + count; ++i) {
        const Rect& b = index.leaves[index.order[i]].box;
        box.unite(b);
        centres.add_point((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    if (count <= 4 || depth > 40) {
        HitBvhNode& n = index.nodes[static_cast<std::size_t>(self)];
        n.box = box;
        n.first = first;
        n.count = count;
        return self;
    }
    const double w = centres.is_empty() ? 0 : centres.width();
    const double h = centres.is_empty() ? 0 : centres.height();
    const bool split_x = w >= h;
    const std::uint32_t m = count / 2;
    auto begin = index.order.begin() + first;
    std::nth_element(begin, begin + m, begin + count, [&](std::uint32_t a, std::uint32_t b) {
        const Rect& ra = index.leaves[a].box;
        const Rect& rb = index.leaves[b].box;
        return split_x ? centre_x(ra) < centre_x(rb) : centre_y(ra) < centre_y(rb);
    });
    const std::int32_t left = build_node(index, first, m, depth + 1);
    const std::int32_t right = build_node(index, first + m, count - m, depth + 1);
    HitBvhNode& n = index.nodes[static_cast<std::size_t>(self)];
    n.left = left;
    n.right = right;
    n.box = index.nodes[static_cast<std::size_t>(left)].box;
    n.box.unite(index.nodes[static_cast<std::size_t>(right)].box);
    n.count = 0;
    return self;
}

bool holds(const Rect& b, Point p, double radius) {
    return !b.is_empty() && p.x >= b.left - radius && p.x <= b.right + radius &&
           p.y >= b.top - radius && p.y <= b.bottom + radius;
}

bool overlaps(const Rect& b, const Rect& r) {
    return !(b.right < r.left || b.left > r.right || b.bottom < r.top || b.top > r.bottom);
}

double query_radius(const HitQuery& q) {
    if (!q.strokes || !(q.tolerance > 0)) return 0;
    return std::max(0.0, q.tolerance / std::max(1e-9, q.scale) - 4);
}

// Attributes whose change can alter what other leaves show or report (use and clip references,
// effect links, layer locks): an edit of one of them cannot be refreshed in place.
bool changes_links(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "id", "href", "data-idml-self", "data-idml-master-self", "data-ovra-effect-of",
        "data-idml-spread"};
    const std::string_view local = local_name(name);
    for (std::string_view n : kNames) {
        if (local == n) return true;
    }
    return false;
}

}  // namespace

std::int32_t build_bvh(const HitIndex& index) {
    if (index.order.empty()) return -1;
    return build_node(index, 0, static_cast<std::uint32_t>(index.order.size()), 0);
}

HitIndex::HitIndex(const Node& document_root) : root(&document_root) {}

HitIndex::~HitIndex() = default;

void HitIndex::set_spread_clips(const SpreadClipMap* clips) {
    if (clips == spread_clips) return;
    spread_clips = clips;
    built = false;
    dirty = true;
    stale.clear();
}

void HitIndex::on_applied(const ChangeSet& change_set, Direction,
                          const std::set<std::uint64_t>& touched) {
    if (!built) {
        dirty = true;
        return;
    }
    auto rebuild = [&] {
        built = false;
        dirty = true;
        stale.clear();
    };
    bool linked = false;
    change_set.for_each_delta([&](const ChangeDelta& d) {
        if (d.kind == 0 && changes_links(d.name)) linked = true;
        if (d.kind == 1) {
            for (const std::string& n : d.names) linked = linked || changes_links(n);
        }
    });
    if (linked) return rebuild();
    for (std::uint64_t id : touched) {
        // Keyed by source node: an effect leaf reports its page item's id as target, and use
        // copies are not in leaf_by_id, so neither can say which leaves an edit of a node stales.
        if (!leaves_by_source.count(id) || use_shown.count(id)) return rebuild();
        stale.insert(id);
    }
}

namespace {

struct RefreshScratch {
    ElementIndex ids;
    bool ids_built = false;
    std::vector<const Node*> chain;
};

// Rewrites the leaves made from one node from the tree as the build would; false when that
// cannot be done in place (the node is gone, hidden, locked or outside the indexed svg).
bool refresh_source(HitIndex& index, const Node& svg, std::uint64_t source,
                    RefreshScratch& scratch) {
    auto found = index.leaves_by_source.find(source);
    if (found == index.leaves_by_source.end()) return false;
    if (!path_to(*index.root, source, scratch.chain) || scratch.chain.empty()) return false;
    const std::vector<const Node*>& chain = scratch.chain;
    const auto at_svg = std::find(chain.begin(), chain.end(), &svg);
    if (at_svg == chain.end() || at_svg + 1 == chain.end()) return false;
    // Mirror the build: nodes above the indexed svg give only their matrix; the svg gives its
    // matrix, paint and hidden flag; the nodes below it everything.
    Mat3 m;
    Paint paint;
    ClipBox clip;
    const ovra::spreadclip::Rect* spread = nullptr;
    bool layer_level = true;
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        const Node& n = **it;
        m = Mat3::concat(m, local_transform(n));
        if (it < at_svg) continue;
        if (node_is_hidden(n)) return false;
        paint = resolve_paint(n, paint);
        if (it == at_svg) continue;
        const bool layer = layer_level && n.element_kind == ElementKind::g;
        if (layer ? layer_is_locked(n) : node_is_locked(n)) return false;
        layer_level = n.element_kind == ElementKind::svg;
        if (index.spread_clips) {
            if (const auto* hit = spread_clip_for(*index.spread_clips, n.attr("data-idml-spread")))
                spread = hit;
        }
        if (n.find_attr("clip-path")) {
            if (!scratch.ids_built) {
                scratch.ids.build(*index.root);
                scratch.ids_built = true;
            }
            add_clip_step(clip, *index.root, n, m, scratch.ids);
        }
    }
    const Node& node = *chain.back();
    for (std::uint32_t i : found->second) {
        HitLeaf& leaf = index.leaves[i];
        if (leaf.from_use) return false;
        // Nothing is dropped here: a leaf whose outline became empty keeps an empty box, which
        // no query ever selects.
        (void)set_leaf_geometry(leaf, node, m, paint);
        apply_leaf_clips(leaf, spread, clip);
    }
    return true;
}

}  // namespace

void HitIndex::refresh() {
    if (!built || dirty) {
        build();
        return;
    }
    if (stale.empty()) return;
    const Node* svg = root ? findSvgRoot(*root) : nullptr;
    RefreshScratch scratch;
    bool any = false;
    for (std::uint64_t id : stale) {
        if (!svg || !refresh_source(*this, *svg, id, scratch)) {
            dirty = true;
            break;
        }
        any = true;
    }
    stale.clear();
    if (dirty) {
        build();
        return;
    }
    if (any && bvh_root >= 0) {
        ++refreshes;
        refit();
    }
}

void HitIndex::refit() const {
    // A parent always precedes its children, so a backwards pass sees children first.
    for (std::size_t i = nodes.size(); i-- > 0;) {
        HitBvhNode& n = nodes[i];
        Rect box;
        if (n.left < 0) {
            for (std::uint32_t k = n.first; k < n.first + n.count; ++k) box.unite(leaves[order[k]].box);
        } else {
            box = nodes[static_cast<std::size_t>(n.left)].box;
            box.unite(nodes[static_cast<std::size_t>(n.right)].box);
        }
        n.box = box;
    }
}

void HitIndex::point_candidates(Point p, double radius, std::vector<std::uint32_t>& out) const {
    if (bvh_root < 0) return;
    std::vector<std::int32_t> stack{bvh_root};
    while (!stack.empty()) {
        const HitBvhNode& n = nodes[static_cast<std::size_t>(stack.back())];
        stack.pop_back();
        if (!holds(n.box, p, radius)) continue;
        if (n.left >= 0) {
            stack.push_back(n.right);  // left is visited first
            stack.push_back(n.left);
            continue;
        }
        for (std::uint32_t k = n.first; k < n.first + n.count; ++k) {
            if (holds(leaves[order[k]].box, p, radius)) out.push_back(order[k]);
        }
    }
}

HitResult HitIndex::hit_test(Point p, const HitQuery& q) {
    refresh();
    std::vector<std::uint32_t> candidates;
    point_candidates(p, query_radius(q), candidates);
    HitResult result;
    std::int64_t taken = -1;
    auto pass = [&](bool area) {
        for (std::uint32_t i : candidates) {
            const HitLeaf& leaf = leaves[i];
            const HitKind kind = area ? leaf_area_hit(leaf, p, q) : leaf_hit_kind(leaf, p, q);
            if (kind == HitKind::none) continue;
            if (taken >= 0 && leaf.order <= leaves[static_cast<std::size_t>(taken)].order) continue;
            taken = i;
            result = {q.use_owner ? leaf.owner : leaf.target, leaf.target, kind};
        }
    };
    pass(false);
    if (result.kind == HitKind::none && q.area) pass(true);
    return result;
}

std::vector<HitResult> HitIndex::hits_at(Point p, const HitQuery& q) {
    refresh();
    std::vector<std::uint32_t> candidates;
    point_candidates(p, query_radius(q), candidates);
    std::vector<std::pair<std::uint32_t, HitKind>> kept;
    for (std::uint32_t i : candidates) {
        HitKind kind = leaf_hit_kind(leaves[i], p, q);
        if (kind == HitKind::none && q.area) kind = leaf_area_hit(leaves[i], p, q);
        if (kind != HitKind::none) kept.emplace_back(i, kind);
    }
    std::sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) {
        return leaves[a.first].order > leaves[b.first].order;
    });
    std::vector<HitResult> out;
    std::unordered_set<std::uint64_t> emitted;
    for (const auto& [i, kind] : kept) {
        const HitLeaf& leaf = leaves[i];
        const std::uint64_t id = q.use_owner ? leaf.owner : leaf.target;
        if (!emitted.insert(id).second) continue;
        out.push_back({id, leaf.target, kind});
    }
    return out;
}

std::vector<std::uint64_t> HitIndex::leaves_in_rect(const Rect& r, int mode, bool use_owner) {
    refresh();
    std::vector<std::uint32_t> found;
    if (bvh_root >= 0) {
        std::vector<std::int32_t> stack{bvh_root};
        while (!stack.empty()) {
            const HitBvhNode& n = nodes[static_cast<std::size_t>(stack.back())];
            stack.pop_back();
            if (n.box.is_empty() || !overlaps(n.box, r)) continue;
            if (n.left >= 0) {
                stack.push_back(n.right);
                stack.push_back(n.left);
                continue;
            }
            for (std::uint32_t k = n.first; k < n.first + n.count; ++k) {
                const Rect& b = leaves[order[k]].box;
                if (b.is_empty()) continue;
                const bool ok = mode == 1 ? (b.left >= r.left && b.right <= r.right &&
                                             b.top >= r.top && b.bottom <= r.bottom)
                                          : overlaps(b, r);
                if (ok) found.push_back(order[k]);
            }
        }
    }
    std::erase_if(found, [&](std::uint32_t i) { return !clip_touches_rect(leaves[i], r); });
    std::sort(found.begin(), found.end(),
              [&](std::uint32_t a, std::uint32_t b) { return leaves[a].order < leaves[b].order; });
    std::vector<std::uint64_t> out;
    std::unordered_set<std::uint64_t> emitted;
    for (std::uint32_t i : found) {
        const std::uint64_t id = use_owner ? leaves[i].owner : leaves[i].target;
        if (emitted.insert(id).second) out.push_back(id);
    }
    return out;
}

}  // namespace svgscene
