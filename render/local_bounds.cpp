// One element's box in its own coordinates, cached per node id; a text element's box is kept
// valid by a signature of its subtree.
#include <string>

#include "render/ancestor_index.h"
#include "render/group_compositing.h"
#include "render/render_context.h"
#include "render/render_helpers.h"
#include "render/values.h"
#include "svgscene/geometry/element_outline.h"
#include "svgscene/index/hit_leaf_geometry.h"

namespace svgscene {
namespace {

constexpr std::uint64_t kTextBoundsSeed = 0x14650FB0739D0383ull;

bool is_text_kind(const Node& node) {
    if (node.element_kind == ElementKind::text) return true;
    return node.element_kind == ElementKind::other &&
           lower_ascii(std::string(local_name(node.name))) == "text";
}

}  // namespace

LocalBounds Ctx::node_local_bounds(const Node& node) {
    const bool text = is_text_kind(node);
    const bool cached = node.nid != 0 && bounds_cache;
    if (incremental && cached) {
        if (auto it = bounds_cache->find(node.nid); it != bounds_cache->end()) return it->second;
    }
    const std::uint64_t signature = text && cached ? subtree_hash(kTextBoundsSeed, node) : 0;
    if (cached) {
        auto it = bounds_cache->find(node.nid);
        if (it != bounds_cache->end() &&
            !(it->second.is_text && it->second.signature != signature)) {
            return it->second;
        }
    }
    LocalBounds result;
    if (!may_paint_outside_bounds(node)) {
        if (is_shape_kind(node.element_kind)) {
            result.box = shape_path(node).bounds();
            result.valid = true;
        } else if (node.element_kind == ElementKind::image) {
            const double x = node.attr_number("x", 0), y = node.attr_number("y", 0);
            const double w = node.attr_number("width", 0), h = node.attr_number("height", 0);
            if (w > 0 && h > 0) {
                result.box = Rect{x, y, x + w, y + h};
                result.valid = true;
            }
        } else if (text) {
            result.is_text = true;
            result.signature = signature;
            if (document) {
                const Node& root = document->root;
                Rect box;
                bool ok = false;
                std::vector<const Node*> chain;
                auto* index = static_cast<AncestorIndex*>(ancestors);
                if (has_text_bounds_chain_hook() && index && index->chain(node, chain)) {
                    ok = text_bounds_in_chain(root, node, box, chain);
                } else {
                    ok = text_bounds(root, node, box);
                }
                if (ok && !(box.left > box.right || box.top > box.bottom)) {
                    result.box = box;
                    result.valid = true;
                }
            }
        }
    }
    if (cached) (*bounds_cache)[node.nid] = result;
    return result;
}

}  // namespace svgscene
