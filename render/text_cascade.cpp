#include "render/text_cascade.h"

#include <vector>

#include "render/render_helpers.h"
#include "svgscene/index/hit_leaf_geometry.h"

namespace svgscene {

bool text_cascade_for(const Node& document_root, const Node& svg_root, const Node& target,
                      RenderStats& stats, ClipDefIndex& ids, Ctx& ctx, Style& out) {
    // The path of elements from below svg_root down to (not including) the target, found by
    // an explicit depth-first search: hostile nesting cannot exhaust the stack.
    std::vector<const Node*> path;
    if (&target != &svg_root) {
        struct Frame {
            const Node* node;
            std::size_t next;
        };
        std::vector<Frame> stack{{&svg_root, 0}};
        bool found = false;
        while (!stack.empty() && !found) {
            Frame& f = stack.back();
            if (f.next >= f.node->children.size()) {
                stack.pop_back();
                continue;
            }
            const Node& child = f.node->children[f.next++];
            if (!child.is_element()) continue;
            if (&child == &target) {
                found = true;
                break;
            }
            stack.push_back({&child, 0});
        }
        if (!found) return false;
        for (std::size_t i = 1; i < stack.size(); ++i) path.push_back(stack[i].node);
    }
    ids.build(document_root);
    ctx.stats = &stats;
    ctx.ids = &ids;
    std::vector<double> vb = read_number_list(svg_root.attr("viewBox"));
    if (vb.size() == 4) {
        ctx.viewport_width = vb[2];
        ctx.viewport_height = vb[3];
    } else {
        ctx.viewport_width = node_width_or(svg_root, 0);
        ctx.viewport_height = node_height_or(svg_root, 0);
    }
    Style s;
    cascade_style(s, Style{}, svg_root);
    for (const Node* element : path) {
        Style next;
        cascade_style(next, s, *element);
        s = std::move(next);
    }
    cascade_style(out, s, target);
    return true;
}

}  // namespace svgscene
