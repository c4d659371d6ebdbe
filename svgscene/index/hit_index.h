#pragma once
// What lies under the pointer or inside a marquee, for one scene document: the drawable leaves
// of the tree (shapes, images, content shown through `use`) with a bounding-volume hierarchy
// over their world boxes. Keeps itself current as an undo observer of the scene, lazily at the
// next query. Lives on the UI thread with the tree it borrows; must not outlive that tree.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "svgscene/core/change.h"
#include "svgscene/geometry/geometry_types.h"
#include "svgscene/index/hit_records.h"
#include "svgscene/core/node.h"

namespace svgscene {

class HitIndex : public UndoObserver {
public:
    using Leaf = HitLeaf;
    using BvhNode = HitBvhNode;
    using SpreadClipMap = std::unordered_map<std::string, ovra::spreadclip::Rect>;

    // `root` is the document node of the tree; the owner registers the index with the scene and
    // removes it before destroying it.
    explicit HitIndex(const Node& root);
    ~HitIndex() override;

    void on_applied(const ChangeSet& change_set, Direction direction,
                    const std::set<std::uint64_t>& touched) override;

    // Borrows the view's spread clip map (null for none); a new pointer forces a full build.
    void set_spread_clips(const SpreadClipMap* clips);

    // The topmost hit at a document point.
    [[nodiscard]] HitResult hit_test(Point p, const HitQuery& q);
    // Every hit at a point, topmost first, one per reported id.
    [[nodiscard]] std::vector<HitResult> hits_at(Point p, const HitQuery& q);
    // Ids of leaves inside (mode 1) or touching (other modes) a rectangle, in paint order.
    [[nodiscard]] std::vector<std::uint64_t> leaves_in_rect(const Rect& r, int mode,
                                                            bool use_owner);

    // Brings the index up to date; every query calls it first.
    void refresh();
    // Full build from the tree.
    void build() const;

    const SpreadClipMap* spread_clips = nullptr;
    const Node* root = nullptr;
    mutable std::unordered_map<std::uint64_t, std::uint32_t> leaf_by_id;  // target -> leaf
    mutable std::vector<Leaf> leaves;
    mutable std::vector<BvhNode> nodes;
    mutable std::vector<std::uint32_t> order;
    mutable std::int32_t bvh_root = -1;
    mutable bool built = false;
    mutable bool dirty = true;
    mutable std::set<std::uint64_t> stale;  // source node ids of leaves to refresh

    // The leaves each source node produced, `use` copies included; refreshes are keyed by it.
    mutable std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> leaves_by_source;
    // Nodes whose content some `use` shows (the referenced elements and what lies below them):
    // touching one of them changes copies elsewhere, so it forces a full build.
    mutable std::unordered_set<std::uint64_t> use_shown;
    // Diagnostics: full builds and in-place refreshes run so far.
    mutable std::uint64_t builds = 0;
    mutable std::uint64_t refreshes = 0;

    // Recomputes the hierarchy's boxes bottom-up after leaves changed in place.
    void refit() const;
    // Leaves whose boxes, grown by radius, hold the point, in depth-first hierarchy order.
    void point_candidates(Point p, double radius, std::vector<std::uint32_t>& out) const;
};

// Builds the hierarchy over the index's `order` (median splits, at most 4 leaves per leaf node,
// depth at most 40) and answers the root node's position.
std::int32_t build_bvh(const HitIndex& index);

}  // namespace svgscene
