// What a frame holds, written after its outline: the placed graphic in its clipped group with
// the link, data URI, PDF page, crop and box the renderer's provider reads, and the page items
// pasted inside the frame, clipped to it and marked as nested.

#include "idml/resources/gradient_svg.h"
#include "idml/resources/transparency.h"
#include "projection/items/attr_writer.h"
#include "projection/items/item_flags.h"
#include "projection/items/number_text.h"
#include "projection/items/path_text.h"
#include "projection/items/placed_graphic.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

bool has_def(const std::vector<DefEntry>& defs, const std::string& id) {
    for (const DefEntry& d : defs)
        if (d.id == id) return true;
    return false;
}

std::string path_clip_markup(const std::string& id, const std::string& d) {
    std::string markup = "    <clipPath";
    append_svg_attr(markup, "id", id);
    append_svg_attr(markup, "clipPathUnits", "userSpaceOnUse");
    markup += ">\n      <path";
    append_svg_attr(markup, "d", d);
    markup += "/>\n    </clipPath>\n";
    return markup;
}

}  // namespace

bool ProxyProjector::has_clip_def(const std::string& id) const { return has_def(clip_defs, id); }

bool ProxyProjector::has_paint_def(const std::string& id) const { return has_def(paint_defs, id); }

bool ProxyProjector::add_path_clip(const std::string& id, const std::string& d) {
    if (has_clip_def(id)) return false;
    clip_defs.push_back({id, path_clip_markup(id, d)});
    return true;
}

void ProxyProjector::project_placed_graphic(DocModel& model, const FrameGraphicInfo& info, std::int32_t count,
                                            const PageItemModel& frame, const std::string& outline,
                                            const std::string& indent, std::string& out, bool loose) {
    if (!info.has_graphic) return;
    stats_.placed[info.content_kind] += count;
    const std::string embedded = embedded_data_uri(info);
    if (info.link_uri.empty() && embedded.empty()) {
        ++stats_.unlinked;
        return;
    }
    if (!info.has_bounds) {
        ++stats_.no_bounds;
        return;
    }
    // Stored previews of missing links need the link probe of the options; without one the
    // link itself is handed to the renderer.
    const std::string frame_self = frame.attr("Self");
    const std::string clip_id = graphic_clip_id(frame_self);
    if (add_path_clip(clip_id, outline)) ++stats_.clips;
    const bool master = !master_context_page.empty();
    out += indent + "<g";
    append_svg_attr(out, "class", "ovra-idml-graphic");
    append_svg_attr(out, master ? "data-idml-master-frame-self" : "data-idml-frame-self", frame_self);
    append_svg_attr(out, "data-ovra-locked", "true");
    append_display_attr(frame, out);
    append_svg_attr(out, "transform", svg_matrix_text(loose ? Mat2x3{} : frame.item_transform().matrix));
    append_svg_attr(out, "clip-path", "url(#" + clip_id + ")");
    const TransparencyAttrs transparency = build_transparency_attrs(model, frame);
    const std::string& mode = transparency.content.blend_mode.empty() || transparency.content.blend_mode == "Normal"
                                  ? transparency.object.blend_mode
                                  : transparency.content.blend_mode;
    const std::string css = css_blend_mode(mode);
    if (!css.empty()) append_svg_attr(out, "mix-blend-mode", css);
    double opacity = 1;
    if (transparency.content_opacity(opacity)) append_svg_attr(out, "opacity", number_text(opacity));
    if (!is_visible_attr(frame)) append_svg_attr(out, "display", "none");
    out += ">\n";
    std::string graphic_clip;
    if (info.has_clipping_path) {
        const std::string d = path_data_text(info.clipping_path);
        if (!d.empty()) {
            graphic_clip = "idmlgfxpath_" + sanitize_id(info.content_self);
            add_path_clip(graphic_clip, d);
            ++stats_.graphic_clip_paths;
        }
    }
    out += indent + "  <image";
    append_svg_attr(out, "data-idml-content-self", info.content_self);
    append_svg_attr(out, "data-idml-content-kind", info.content_kind);
    if (!info.link_format.empty()) append_svg_attr(out, "data-idml-link-format", info.link_format);
    append_svg_attr(out, "data-idml-link", embedded.empty() ? info.link_uri : embedded);
    if (!embedded.empty()) {
        append_svg_attr(out, "data-idml-embedded", "true");
        if (!info.link_uri.empty()) append_svg_attr(out, "data-idml-link-origin", info.link_uri);
    }
    if (info.pdf_page > 0) append_svg_attr(out, "data-idml-pdf-page", std::to_string(info.pdf_page));
    if (!info.pdf_crop.empty()) append_svg_attr(out, "data-idml-pdf-crop", info.pdf_crop);
    const double width = info.right - info.left, height = info.bottom - info.top;
    if (info.pdf_crop.rfind("CropContent", 0) == 0 && width > 0 && height > 0)
        append_svg_attr(out, "data-idml-pdf-box",
                        number_text(info.left) + "," + number_text(info.top) + "," + number_text(info.right) + "," +
                            number_text(info.bottom));
    if (!graphic_clip.empty()) {
        append_svg_attr(out, "clip-path", "url(#" + graphic_clip + ")");
        if (!info.clipping_type.empty() && info.clipping_type != "None")
            append_svg_attr(out, "data-idml-clipping-type", info.clipping_type);
    }
    append_svg_attr(out, "data-ovra-nid",
                    master ? master_aux_id(info.content_self, master_context_page) : "idmlaux:gfx:" + info.content_self);
    append_svg_attr(out, "transform", svg_matrix_text(info.item_transform));
    append_svg_attr(out, "x", number_text(info.left));
    append_svg_attr(out, "y", number_text(info.top));
    append_svg_attr(out, "width", number_text(width));
    append_svg_attr(out, "height", number_text(height));
    append_svg_attr(out, "preserveAspectRatio", "none");
    out += "/>\n";
    out += indent + "</g>\n";
    ++stats_.placed_images;
}

bool ProxyProjector::project_loose_graphic(DocModel& model, const PageItemModel& item, const std::string& indent,
                                           std::string& out) {
    const svgscene::Node* node = item.node();
    if (!node) return false;
    const FrameGraphicInfo info = read_graphic_element(*node);
    if (!info.has_graphic) return false;
    // Without a frame the picture shows within its own bounds, placed by its own transform.
    PathGeometry outline = rect_path_geometry(info.left, info.top, info.right - info.left, info.bottom - info.top);
    for (std::vector<PathPoint>& sub : outline.subpaths)
        for (PathPoint& p : sub) p = transform_path_point(p, info.item_transform);
    project_placed_graphic(model, info, 1, item, path_data_text(outline), indent, out, true);
    return true;
}

void ProxyProjector::project_frame_content(DocModel& model, const PageItemModel& frame, const std::string& outline,
                                           const std::string& indent, std::string& out) {
    const std::vector<PageItemModel> children = frame.child_items();
    if (children.empty() || outline.empty()) return;
    const std::string frame_self = frame.attr("Self");
    const std::string clip_id = graphic_clip_id(frame_self);
    if (add_path_clip(clip_id, outline)) ++stats_.clips;
    out += indent + "<g";
    append_svg_attr(out, "class", "ovra-idml-frame-content");
    append_svg_attr(out, master_context_page.empty() ? "data-idml-frame-self" : "data-idml-master-frame-self",
                    frame_self);
    append_svg_attr(out, "data-ovra-locked", "true");
    append_svg_attr(out, "transform", svg_matrix_text(frame.item_transform().matrix));
    append_svg_attr(out, "clip-path", "url(#" + clip_id + ")");
    if (!is_visible_attr(frame)) append_svg_attr(out, "display", "none");
    out += ">\n";
    const std::size_t start = out.size();
    const std::string child_indent = indent + "  ";
    for (const PageItemModel& child : children) {
        // The frame's own picture was written by the placed-graphic writer.
        if (is_graphic_tag(child.element_name())) {
            ++stats_.items;
            ++stats_.skipped[child.element_name()];
            continue;
        }
        project_page_item(model, child, child_indent, out);
    }
    mark_nested_self(out, start);
    out += indent + "</g>\n";
    stats_.frame_content_items += static_cast<std::int32_t>(children.size());
}

}  // namespace idml::proxy
