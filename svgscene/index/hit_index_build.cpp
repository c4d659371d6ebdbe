// The full build of the hit index: one walk that turns the scene tree into leaf records.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "svgscene/geometry/element_outline.h"
#include "svgscene/index/hit_filter.h"
#include "svgscene/index/hit_index.h"
#include "svgscene/index/hit_leaf_geometry.h"
#include "svgscene/index/layer_gate.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "svgscene/geometry/world_bounds.h"

namespace svgscene {

namespace {

using SpreadRect = ovra::spreadclip::Rect;

// Content more than this many levels below the outermost `use` is not indexed.
constexpr int kMaxUseDepth = 32;
// Nodes visited through `use` content per build. The depth limit alone would let a group that
// shows itself twice cost 2^32 visits.
constexpr std::size_t kUseVisitBudget = 1'000'000;

struct WalkState {
    Mat3 matrix;
    bool hidden = false;
    bool locked = false;
    Paint paint;
    std::uint64_t owner = 0;
    bool layer_level = false;
    const SpreadRect* spread = nullptr;
    ClipBox clip;
};

struct UseEmit {
    std::uint64_t target = 0;
    std::uint64_t owner = 0;
    const SpreadRect* spread_clip = nullptr;
};

struct SelfEntry {
    std::uint64_t owner = 0;
    std::uint64_t node = 0;
};

class BuildWalk {
public:
    BuildWalk(const HitIndex& index, const Node& root) : index_(index), root_(root) {
        ids_.build(root);
    }

    void run(const Node& svg) {
        WalkState start;
        start.matrix = node_world_matrix(root_, svg.nid);
        start.hidden = node_is_hidden(svg);
        start.paint = resolve_paint(svg, Paint{});
        start.layer_level = true;
        walk_children(svg, std::move(start));
    }

private:
    struct Frame {
        const Node* node;
        std::size_t next;
        WalkState state;
        std::unordered_map<std::string, SelfEntry> selves;
    };

    // Walks the subtree with an explicit stack so that hostile nesting depth is safe.
    void walk_children(const Node& top, WalkState state) {
        std::vector<Frame> stack;
        stack.push_back({&top, 0, std::move(state), {}});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next >= frame.node->children.size()) {
                stack.pop_back();
                continue;
            }
            const Node& r = frame.node->children[frame.next++];
            if (!r.is_element() || node_is_non_rendering(r)) continue;
            const WalkState& in = frame.state;
            WalkState s;
            s.spread = in.spread;
            if (index_.spread_clips) {
                if (const SpreadRect* hit =
                        spread_clip_for(*index_.spread_clips, r.attr("data-idml-spread")))
                    s.spread = hit;
            }
            s.matrix = Mat3::concat(in.matrix, local_transform(r));
            s.clip = in.clip;
            add_clip_step(s.clip, root_, r, s.matrix, ids_);
            s.hidden = in.hidden || node_is_hidden(r);
            const bool layer = in.layer_level && r.element_kind == ElementKind::g;
            s.locked = in.locked || (layer ? layer_is_locked(r) : node_is_locked(r));
            s.paint = resolve_paint(r, in.paint);
            s.owner = in.owner;
            if (s.owner == 0 && !layer && !is_effect_group(r) && r.element_kind != ElementKind::svg)
                s.owner = r.nid;
            std::uint64_t link_target = 0, link_owner = s.owner;
            if (is_detached_effect(r)) {
                auto it = frame.selves.find(r.attr("data-ovra-effect-of"));
                if (it != frame.selves.end()) {
                    link_target = it->second.node;
                    link_owner = it->second.owner;
                }
            } else {
                std::string self = r.attr("data-idml-self");
                if (self.empty()) self = r.attr("data-idml-master-self");
                if (!self.empty()) frame.selves[self] = {s.owner, r.nid};
            }
            const ElementKind kind = r.element_kind;
            if (is_shape_kind(kind) || kind == ElementKind::image) {
                if (s.hidden || s.locked) continue;
                leaf_step(r, s.matrix, s.paint, s.spread, s.clip,
                          link_target ? link_target : r.nid, link_owner ? link_owner : r.nid,
                          false);
            } else if (kind == ElementKind::use) {
                if (s.hidden || s.locked) continue;
                const UseEmit e{r.nid, link_owner ? link_owner : r.nid, s.spread};
                use_step(r, s.matrix, s.paint, s.clip, e, 0);
            } else {
                s.owner = link_owner;
                s.layer_level = kind == ElementKind::svg;
                stack.push_back({&r, 0, std::move(s), {}});
            }
        }
    }

    void use_step(const Node& u, const Mat3& w, Paint paint, ClipBox clip, const UseEmit& e,
                  int depth) {
        const Node* x = use_target(root_, u, &ids_);
        if (!x) return;
        index_.use_shown.insert(x->nid);
        const bool viewport = is_viewport_element(*x);
        if (viewport) {
            paint = resolve_paint(*x, paint);
            std::vector<Point> corners;
            Rect bounds;
            if (viewport_clip(u, *x, w, &corners, &bounds) && !bounds.is_empty() &&
                corners.size() == 4) {
                clip.bounds = clip.active ? combine_bounds(clip.bounds, bounds) : bounds;
                clip.active = true;
                ClipShape shape;
                corners.push_back(corners.front());  // closed: repeats its first point
                shape.polylines.push_back(std::move(corners));
                clip.levels.push_back({std::move(shape)});
            }
        }
        const Mat3 f = Mat3::concat(w, Mat3::translate(node_x_or(u, 0), node_y_or(u, 0)));
        if (viewport) {
            Mat3 v;
            (void)viewport_matrix(u, *x, v, nullptr, nullptr);
            const Mat3 fv = Mat3::concat(f, v);
            for (const Node& c : x->children) {
                if (c.is_element()) emit(c, Mat3::concat(fv, local_transform(c)), paint, clip, e,
                                         depth + 1);
            }
        } else {
            emit(*x, Mat3::concat(f, local_transform(*x)), paint, clip, e, depth + 1);
        }
    }

    void emit(const Node& n, const Mat3& m, const Paint& inherited, const ClipBox& inherited_clip,
              const UseEmit& e, int depth) {
        if (depth > kMaxUseDepth || !n.is_element() || node_is_non_rendering(n) ||
            node_is_hidden(n) || node_is_locked(n))
            return;
        if (use_budget_ == 0) return;
        --use_budget_;
        index_.use_shown.insert(n.nid);
        const Paint paint = resolve_paint(n, inherited);
        ClipBox clip = inherited_clip;
        add_clip_step(clip, root_, n, m, ids_);
        if (n.element_kind == ElementKind::use) {
            use_step(n, m, paint, std::move(clip), e, depth);
        } else if (is_shape_kind(n.element_kind) || n.element_kind == ElementKind::image) {
            leaf_step(n, m, paint, e.spread_clip, clip, e.target, e.owner, true);
        } else {
            for (const Node& c : n.children) {
                if (c.is_element())
                    emit(c, Mat3::concat(m, local_transform(c)), paint, clip, e, depth + 1);
            }
        }
    }

    void leaf_step(const Node& n, const Mat3& world, const Paint& paint, const SpreadRect* spread,
                   const ClipBox& clip, std::uint64_t target, std::uint64_t owner,
                   bool from_use) {
        HitLeaf leaf;
        leaf.order = counter_++;
        leaf.target = target;
        leaf.owner = owner;
        leaf.from_use = from_use;
        leaf.source = n.nid;
        leaf.element_kind = n.element_kind;
        leaf.is_image = n.element_kind == ElementKind::image;
        if (!set_leaf_geometry(leaf, n, world, paint)) return;
        apply_leaf_clips(leaf, spread, clip);
        index_.leaves.push_back(std::move(leaf));
    }

    static Rect combine_bounds(const Rect& a, const Rect& b) {
        return Rect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                    std::min(a.bottom, b.bottom)};
    }

    const HitIndex& index_;
    const Node& root_;
    ElementIndex ids_;
    std::uint32_t counter_ = 0;
    std::size_t use_budget_ = kUseVisitBudget;
};

}  // namespace

void HitIndex::build() const {
    leaves.clear();
    nodes.clear();
    order.clear();
    leaf_by_id.clear();
    leaves_by_source.clear();
    use_shown.clear();
    stale.clear();
    bvh_root = -1;
    built = true;
    dirty = false;
    ++builds;
    if (!root) return;
    const Node* svg = findSvgRoot(*root);
    if (!svg) return;
    BuildWalk(*this, *root).run(*svg);
    for (std::uint32_t i = 0; i < leaves.size(); ++i) {
        if (!leaves[i].from_use) leaf_by_id[leaves[i].target] = i;
        leaves_by_source[leaves[i].source].push_back(i);
    }
    order.resize(leaves.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    if (!leaves.empty()) bvh_root = build_bvh(*this);
}

}  // namespace svgscene
