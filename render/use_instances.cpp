// Use and symbol instances: the reference, the placement, the viewport of an svg or symbol
// target, and the bounds on how deep and how many instances a pass draws.
#include <cmath>

#include "render/group_compositing.h"
#include "render/render_context.h"
#include "render/render_helpers.h"
#include "render/scene_renderer.h"
#include "render/values.h"
#include "svgscene/geometry/element_outline.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace svgscene {

namespace {
constexpr int kMaxUseDepth = 32;
}  // namespace

void Ctx::draw_use(const Node& node, const Style& parent_style, const Mat3& matrix, int use_depth) {
    if (use_depth >= kMaxUseDepth) return;
    struct Filters {
        Ctx& c;
        const std::unordered_set<std::uint64_t>* selection;
        std::int32_t mode;
        const std::unordered_map<std::uint64_t, PaintOrderEntry>* order;
        ~Filters() {
            c.selection = selection;
            c.selection_mode = mode;
            c.order = order;
        }
    } filters{*this, selection, selection_mode, order};
    selection = nullptr;
    selection_mode = 0;
    order = nullptr;

    std::string ref = node.href();
    if (!ref.empty() && ref[0] == '#') ref.erase(0, 1);
    const Node* target = node_by_id(ref);
    if (!target) {
        if (stats) stats->note("use-unresolved");
        return;
    }
    if (!spend_instance_budget(*this, 1)) return;
    InstanceScope scope(*this);
    Style use_style;
    cascade_style(use_style, parent_style, node);
    double x = node.attr_number("x", 0), y = node.attr_number("y", 0);
    Mat3 placed = Mat3::concat(matrix, Mat3::translate(x, y));
    gfx::Canvas& c = *canvas;
    int before_clip = c.save_count();
    bool clipped = apply_clip_path(node);
    int before = c.save_count();
    c.save();
    c.translate(x, y);
    bool saved_cull = cull;
    if (is_viewport_element(*target)) {
        Mat3 view;
        double w = 0, h = 0;
        bool mapped = viewport_matrix(node, *target, view, &w, &h);
        if (w > 0 && h > 0 && clips_overflow(*target)) c.clip_rect(0, 0, w, h);
        if (!(w > 0 && h > 0) || !mapped) view = Mat3{};
        if (!view.is_identity()) c.concat(to_gfx_matrix(view));
        Style target_style;
        cascade_style(target_style, use_style, *target);
        double opacity = node_opacity(*target);
        if (display.transparency == 0 || knockout_punch) opacity = 1;
        int before_layer = c.save_count();
        if (opacity < 1) {
            c.save_layer_alpha(std::lround(opacity * 255) / 255.0);
            if (stats) ++stats->opacity_layers;
        }
        cull = false;
        Mat3 inner = Mat3::concat(placed, view);
        for (const Node& child : target->children) {
            if (child.is_element()) SceneRenderer::draw_node(*this, child, target_style, inner, use_depth + 1);
        }
        c.restore_to_count(before_layer);
    } else {
        bool filtered = false;
        if (attr_is_set(node, "filter")) {
            Rect bounds;
            subtree_ink_bounds(*target, local_transform(*target), bounds, 0, document);
            filtered = apply_filter(node, bounds);
        }
        cull = false;
        int before_target = c.save_count();
        SceneRenderer::draw_node(*this, *target, use_style, placed, use_depth + 1);
        c.restore_to_count(before_target);
        if (filtered) c.restore();
    }
    cull = saved_cull;
    c.restore_to_count(before);
    if (clipped) c.restore_to_count(before_clip);
    if (stats) ++stats->uses;
}

}  // namespace svgscene
