#include "svgscene/geometry/world_bounds.h"

#include <cmath>

#include "svgscene/geometry/clip_geometry.h"
#include "svgscene/geometry/element_outline.h"

namespace svgscene {

namespace {

constexpr int kWorldBoundsDepth = 32;

double world_scale(const Mat3& m) {
    const double det = std::fabs(m.det());
    return det > 0 ? std::sqrt(det) : 1;
}

}  // namespace

bool is_non_rendering_kind(ElementKind kind) {
    switch (kind) {
        case ElementKind::defs:
        case ElementKind::linear_gradient:
        case ElementKind::radial_gradient:
        case ElementKind::stop:
        case ElementKind::pattern:
        case ElementKind::clip_path:
        case ElementKind::filter:
        case ElementKind::filter_primitive: return true;
        default: return false;
    }
}

Mat3 node_world_matrix(const Node& root, std::uint64_t id) {
    std::vector<const Node*> chain;
    if (!path_to(root, id, chain)) return Mat3{};
    Mat3 w;
    for (const Node* n : chain) w = Mat3::concat(w, local_transform(*n));
    return w;
}

Rect finish_world_box(const Node& node, const Mat3& m, const Rect& box, bool ink,
                      const Rect& clip, const double* outset) {
    if (box.is_empty()) return box;
    Rect r = box;
    if (ink) {
        const double w = outset ? *outset : stroke_outset(node, world_scale(m));
        if (w != 0) {
            r.left -= w;
            r.top -= w;
            r.right += w;
            r.bottom += w;
        }
    }
    return r.clipped_to(clip);
}

Rect shape_bbox(const Node& node, const Mat3& m, const Rect& local_box, bool ink,
                const Rect& clip, const double* outset, const Node* root) {
    if (root && node.is_element() && node.element_kind == ElementKind::use &&
        local_box.is_empty()) {
        Rect out;
        collect_world_bounds(*root, node, m, ink, clip, nullptr, out, 0);
        return out;
    }
    const Rect box = local_box.is_empty() ? shape_path(node).bounds() : local_box;
    if (box.is_empty()) return Rect{};
    return finish_world_box(node, m, m.map_rect(box), ink, clip, outset);
}

void collect_world_bounds(const Node& root, const Node& node, const Mat3& m, bool ink,
                          const Rect& clip_in, const ElementIndex* index, Rect& out, int depth,
                          UseWalkState* state) {
    UseWalkState local;
    if (!state) state = &local;
    if (depth > kWorldBoundsDepth || !node.is_element() ||
        is_non_rendering_kind(node.element_kind) || !state->visit())
        return;
    Rect clip = clip_in;
    if (depth > 0) {
        Rect own;
        if (resolve_clip(root, node, m, &own, nullptr, nullptr, nullptr))
            clip = combine_clip_rects(clip, own);
    }
    if (node.element_kind == ElementKind::use) {
        if (const Node* target = use_target(root, node, index)) {
            Rect view;
            if (viewport_clip(node, *target, m, nullptr, &view)) clip = combine_clip_rects(clip, view);
        }
        (void)visit_use_content(root, node, m, index, *state, [&](const Node& n, const Mat3& mm) {
            collect_world_bounds(root, n, mm, ink, clip, index, out, depth + 1, state);
        });
        return;
    }
    Rect box = shape_path(node).bounds();
    if (box.is_empty()) {
        Rect text;
        if (text_bounds(root, node, text)) box = text;
    }
    if (!box.is_empty()) out.unite(shape_bbox(node, m, box, ink, clip, nullptr, nullptr));
    for (const Node& child : node.children) {
        if (child.is_element())
            collect_world_bounds(root, child, Mat3::concat(m, local_transform(child)), ink, clip,
                                 index, out, depth + 1, state);
    }
}

Rect node_world_bounds(const Node& root, const Node& node, bool visual, const Mat3& world,
                       const Rect& clip) {
    Path outline = shape_path(node);
    if (!outline.empty()) {
        outline.transform(world, 0.01);
        return finish_world_box(node, world, outline.bounds(), visual, clip, nullptr);
    }
    if (node.is_element() && node.element_kind == ElementKind::use)
        return shape_bbox(node, world, Rect{}, visual, clip, nullptr, &root);
    Rect text;
    if (text_bounds(root, node, text) && !text.is_empty())
        return shape_bbox(node, world, text, visual, clip, nullptr, nullptr);
    return Rect{};
}

Rect subtree_world_bounds(const Node& root, const Node& node, bool visual, const Rect& clip) {
    // Iterative: a hostile document may nest elements far deeper than the call stack allows.
    struct Item {
        const Node* node;
        Mat3 world;
        Rect clip;
    };
    Rect out;
    std::vector<Item> stack{{&node, node_world_matrix(root, node.nid), clip}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const Node& n = *item.node;
        if (!n.is_element() || is_non_rendering_kind(n.element_kind)) continue;
        Rect own_clip;
        if (resolve_clip(root, n, item.world, &own_clip, nullptr, nullptr, nullptr))
            item.clip = combine_clip_rects(item.clip, own_clip);
        out.unite(node_world_bounds(root, n, visual, item.world, item.clip));
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) {
            if (it->is_element())
                stack.push_back({&*it, Mat3::concat(item.world, local_transform(*it)), item.clip});
        }
    }
    return out;
}

Rect world_bounds_of(const Node& root, std::uint64_t id, bool visual) {
    const Node* n = root.find_descendant(id);
    return n ? subtree_world_bounds(root, *n, visual, Rect{}) : Rect{};
}

Rect item_world_bounds(const Node& root, const std::vector<std::uint64_t>& ids, bool visual) {
    Rect out;
    for (std::uint64_t id : ids) {
        const Node* n = root.find_descendant(id);
        if (!n) continue;
        out.unite(subtree_world_bounds(root, *n, visual, Rect{}));
    }
    return out;
}

}  // namespace svgscene
