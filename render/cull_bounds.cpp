// Subtree world boxes for culling.
#include "render/cull_bounds.h"

#include <string>

#include "render/group_compositing.h"
#include "render/render_helpers.h"
#include "render/values.h"
#include "svgscene/geometry/element_outline.h"
#include "svgscene/geometry/world_bounds.h"
#include "svgscene/index/hit_leaf_geometry.h"

namespace svgscene {
namespace {

bool lower_name_is(const Node& node, const char* name) {
    return lower_ascii(std::string(local_name(node.name))) == name;
}

bool has_own_box_kind(ElementKind k) {
    return is_shape_kind(k) || k == ElementKind::text || k == ElementKind::tspan ||
           k == ElementKind::image || k == ElementKind::other;
}

void grow(Rect& r, double o) {
    r.left -= o;
    r.top -= o;
    r.right += o;
    r.bottom += o;
}

}  // namespace

CullBounds subtree_cull_bounds(Ctx& ctx, const Node& element, const Mat3& matrix) {
    const bool cached = element.nid != 0 && ctx.cull_bounds;
    if (cached) {
        if (auto it = ctx.cull_bounds->find(element.nid); it != ctx.cull_bounds->end()) {
            return it->second;
        }
    }
    if (ctx.stats) ++ctx.stats->cull_bounds_computed;
    CullBounds result;
    result.valid = true;
    const auto store = [&] {
        if (cached) (*ctx.cull_bounds)[element.nid] = result;
        return result;
    };

    if (!node_displayed(element) || element.attr("id") == "ovra_guides_layer" ||
        element.find_attr("data-ovra-guides-layer") ||
        is_non_rendering_kind(element.element_kind)) {
        return store();
    }
    if (may_paint_outside_bounds(element) || element.element_kind == ElementKind::svg ||
        element.element_kind == ElementKind::use) {
        result.valid = false;
        return store();
    }
    if (ctx.outline_mode && is_placed_graphic_group(element)) {
        gfx::Path clip;
        if (!ctx.resolve_clip_path(element, clip)) {
            result.valid = false;
            return store();
        }
        const gfx::Rect b = clip.bounds();
        Rect box = map_rect(Rect{b.left, b.top, b.right, b.bottom}, matrix);
        if (ctx.outline_width > 0) grow(box, ctx.outline_width / 2);
        result.box.unite(box);
    } else {
        const ElementKind k = element.element_kind;
        if (has_own_box_kind(k)) {
            const LocalBounds local = ctx.node_local_bounds(element);
            if (!local.valid) {
                result.valid = false;
                return store();
            }
            if (!local.box.is_empty()) {
                Rect box = map_rect(local.box, matrix);
                const double o = ctx.stroke_outset(element, matrix);
                if (o > 0) grow(box, o);
                result.box.unite(box);
            }
            const bool text = k == ElementKind::text || (k == ElementKind::other &&
                                                         lower_name_is(element, "text"));
            if (text) return store();  // its own box covers its tspans
        }
    }
    // Each level spends the pass's depth budget; deeper content is left unknown.
    DepthScope depth(ctx);
    if (!depth.ok()) {
        result.valid = false;
        return store();
    }
    for (const Node& child : element.children) {
        if (!child.is_element()) continue;
        const CullBounds c =
            subtree_cull_bounds(ctx, child, Mat3::concat(matrix, local_transform(child)));
        if (!c.valid) {
            result.valid = false;
            break;
        }
        result.box.unite(c.box);
    }
    return store();
}

}  // namespace svgscene
