// The anchored objects of one text frame: each page item the story layout placed in the frame,
// written as an ordinary page item inside a group that moves it from its stored to its placed
// position and records its anchoring, so that the canvas keeps it with its text.

#include "projection/items/attr_writer.h"
#include "projection/spreads/proxy_projector.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

void ProxyProjector::project_anchored_objects(const FrameLayout& frame, const StoryLayout& story,
                                              DocModel& model, const Mat2x3& matrix,
                                              const std::string& indent, std::string& out) {
    std::vector<const AnchoredPlacement*> kept;
    for (const AnchoredPlacement& a : story.anchored)
        if (a.placed && a.frame >= 0 && static_cast<std::size_t>(a.frame) < story.frames.size() &&
            story.frames[static_cast<std::size_t>(a.frame)].frame_self == frame.frame_self)
            kept.push_back(&a);
    if (kept.empty()) return;
    out += indent + "<g";
    append_svg_attr(out, "class", "ovra-idml-anchored");
    append_svg_attr(out, "data-idml-story", story.story_self);
    append_svg_attr(out, "transform", svg_matrix_text(matrix));
    out += ">\n";
    for (const AnchoredPlacement* a : kept) {
        const PageItemModel item(&model, a->item.part, a->item.node);
        if (!item.resolves()) continue;  // deleted since the layout was made
        out += indent + "  <g";
        append_svg_attr(out, "class", "ovra-idml-anchor");
        append_svg_attr(out, "data-idml-anchor", a->anchor_id);
        append_svg_attr(out, "data-idml-anchor-position", a->anchored_position);
        append_svg_attr(out, "data-idml-anchor-offset", std::to_string(a->offset));
        if (a->locked) append_svg_attr(out, "data-idml-anchor-locked", "true");
        if (a->pinned) append_svg_attr(out, "data-idml-anchor-pinned", "true");
        append_svg_attr(out, "transform",
                        svg_matrix_text(Mat2x3{1, 0, 0, 1, a->placed_x - a->stored_x, a->placed_y - a->stored_y}));
        out += ">\n";
        project_page_item(model, item, indent + "    ", out);
        out += indent + "  </g>\n";
        ++stats_.anchored_objects;
    }
    out += indent + "</g>\n";
}

}  // namespace idml::proxy
