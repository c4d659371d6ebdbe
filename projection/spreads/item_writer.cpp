// The page-item writer of the projector: groups and shapes with their paint, corners, strokes,
// transparency and tie-back attributes, and the screen-only marking of nonprinting items.

#include "idml/model/doc_model.h"
#include "idml/model/object_style_cascade.h"
#include "idml/resources/gradient_svg.h"
#include "idml/resources/item_paint.h"
#include "projection/items/attr_writer.h"
#include "projection/items/corner_path.h"
#include "projection/items/number_text.h"
#include "projection/items/path_text.h"
#include "projection/items/screen_only.h"
#include "projection/items/item_flags.h"
#include "projection/items/stroke_writer.h"
#include "projection/items/text_path_info.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

// The frame attributes of a graphic frame: filled or empty, and its fitting options.
void append_graphic_frame_attrs(const PageItemModel& item, bool holds_graphic, std::string& tag) {
    if (item.attr("ContentType") != "GraphicType") return;
    append_svg_attr(tag, "data-idml-graphic-frame", holds_graphic ? "filled" : "empty");
    const FrameFitting fitting = item.frame_fitting();
    if (!fitting.present) return;
    if (fitting.auto_fit) append_svg_attr(tag, "data-idml-auto-fit", "true");
    if (!fitting.fitting_alignment.empty() && fitting.fitting_alignment != "CenterAnchor")
        append_svg_attr(tag, "data-idml-fitting-alignment", fitting.fitting_alignment);
    if (!fitting.fitting_on_empty_frame.empty() && fitting.fitting_on_empty_frame != "None")
        append_svg_attr(tag, "data-idml-fitting-on-empty", fitting.fitting_on_empty_frame);
}

// The painted outline with its corners, and the outline it was made from.
void append_corner_attrs(const std::string& d, const std::string& corners, std::string& tag) {
    if (corners.empty()) return;
    append_svg_attr(tag, "data-ovra-paint-d", corners);
    append_svg_attr(tag, "data-ovra-paint-src", d);
}

bool draws(const EffectMarkup& e) { return !e.filter_id.empty() || !e.mask_id.empty(); }

// The filter, mask and ink halo of one effect part, each when present.
void append_effect_attrs(const EffectMarkup& e, std::string& tag) {
    if (!e.filter_id.empty()) append_svg_attr(tag, "filter", "url(#" + e.filter_id + ")");
    if (!e.mask_id.empty()) append_svg_attr(tag, "mask", "url(#" + e.mask_id + ")");
    if (e.ink_halo > 0) append_svg_attr(tag, "data-ovra-ink-halo", number_text(e.ink_halo));
}

// Opacity, visibility and lock, written last on every item element.
void append_state_attrs(const TransparencyAttrs& transparency, const PageItemModel& item, bool locked,
                        std::string& tag) {
    double opacity = 1;
    if (transparency.object_opacity(opacity)) append_svg_attr(tag, "opacity", number_text(opacity));
    if (!is_visible_attr(item)) append_svg_attr(tag, "display", "none");
    if (locked && is_locked_attr(item)) append_svg_attr(tag, "data-ovra-locked", "true");
}

}  // namespace

void ProxyProjector::project_page_item(DocModel& model, const PageItemModel& item,
                                       const std::string& indent, std::string& out) {
    const std::size_t start = out.size();
    write_page_item(model, item, indent, out);
    if (out.size() > start && resolve_item_attr(model, item, "Nonprinting").value == "true")
        mark_screen_only(out, start);
}

std::string ProxyProjector::item_self_attrs(const std::string& self, const std::string& kind_name) const {
    std::string attrs;
    append_svg_attr(attrs, master_context_page.empty() ? "data-idml-self" : "data-idml-master-self", self);
    append_svg_attr(attrs, "data-idml-kind", kind_name);
    append_svg_attr(attrs, "data-ovra-nid",
                    master_context_page.empty() ? item_nid(self) : master_aux_id(self, master_context_page));
    return attrs;
}

void ProxyProjector::write_page_item(DocModel& model, const PageItemModel& item, const std::string& indent,
                                     std::string& out) {
    ++stats_.items;
    if (!master_context_page.empty()) ++stats_.master_items;
    const std::int32_t kind = item.kind();
    const std::string kind_name = item_kind_name(kind);
    const std::string self = item.attr("Self");
    if (kind == kImageItem && project_loose_graphic(model, item, indent, out)) {
        ++stats_.kinds[kind_name];
        return;
    }
    if (kind == kImageItem || kind == kUnknownItem) {
        // Other elements of no kind, and EPS text without a valid record, have nothing to show.
        const std::string element = item.element_name();
        if (kind == kUnknownItem && element == "EPSText" && project_eps_text(model, item, indent, out)) return;
        ++stats_.skipped[element];
        return;
    }
    const std::string transform = svg_matrix_text(item.item_transform().matrix);
    const TransparencyAttrs transparency = build_transparency_attrs(model, item);
    if (kind == kGroupItem) {
        out += indent + "<g" + item_self_attrs(self, kind_name);
        append_svg_attr(out, "transform", transform);
        transparency.append_attrs(out);
        append_output_attrs(model, item, out);
        append_state_attrs(transparency, item, true, out);
        append_display_attr(item, out);
        out += ">\n";
        const std::string child_indent = indent + "  ";
        for (const PageItemModel& child : item.child_items()) project_page_item(model, child, child_indent, out);
        out += indent + "</g>\n";
        ++stats_.groups;
        ++stats_.kinds[kind_name];
        return;
    }
    const PathGeometry geometry = item.path_geometry();
    const std::string d = path_data_text(geometry);
    if (d.empty()) {
        ++stats_.empty_geometry;
        return;
    }
    const bool text_frame = kind == kTextFrameItem;
    std::int32_t graphic_count = 0;
    const FrameGraphicInfo graphic = text_frame ? FrameGraphicInfo{} : read_frame_graphic(item, &graphic_count);
    // The stroke paints above what the frame shows: its text or its picture.
    const bool overlay = text_frame || (graphic.has_graphic &&
                                        (!graphic.link_uri.empty() || !graphic.embedded_contents.empty()) &&
                                        graphic.has_bounds);
    // Effects: object, fill, stroke and content parts, their definitions added in that order.
    const std::string fx_base = master_context_page.empty()
                                    ? "idmlfx_" + sanitize_id(self)
                                    : "idmlfx_" + sanitize_id(self) + "_" + sanitize_id(master_context_page);
    const std::array<EffectMarkup, 4> fx = effects ? effects(model, item, fx_base, geometry) : std::array<EffectMarkup, 4>{};
    for (const EffectMarkup& e : fx)
        if (!e.markup.empty()) filter_defs.push_back({e.filter_id + e.mask_id, e.markup});
    const EffectMarkup& fx_object = fx[0];
    const EffectMarkup& fx_fill = fx[1];
    const EffectMarkup& fx_stroke = fx[2];
    const EffectMarkup& fx_content = fx[3];
    const bool split_fill = draws(fx_fill) || draws(fx_stroke);
    const bool overlay_wanted = !split_fill && overlay;
    const std::string corners = corner_paint_path(geometry, read_corner_options(model, item));
    std::string tag = indent + "<path";
    append_svg_attr(tag, "d", d);
    append_corner_attrs(d, corners, tag);
    append_svg_attr(tag, "transform", transform);
    tag += item_self_attrs(self, kind_name);
    append_display_attr(item, tag);
    // Type on a path references the item's path by this id.
    const TextPathInfo text_path = read_text_path_info(item);
    if (text_path.present)
        append_svg_attr(tag, "id", master_context_page.empty() ? text_path_id(self)
                                                               : master_text_path_host_id(self, master_context_page));
    if (!text_frame) append_graphic_frame_attrs(item, graphic.has_graphic, tag);
    const std::string fill_colour = resolve_item_attr(model, item, "FillColor").value;
    if (!fill_colour.empty()) append_svg_attr(tag, "data-idml-fill", fill_colour);
    double fill_tint = -1;
    if (!parse_number(resolve_item_attr(model, item, "FillTint").value, fill_tint)) fill_tint = -1;
    if (fill_tint >= 0 && fill_tint < 100) append_svg_attr(tag, "data-idml-fill-tint", number_text(fill_tint));
    GradientDefinitions gradients;
    const std::string fill_paint = idml::read_item_paint(model, item, false, gradients).paint;
    append_svg_attr(tag, "fill", split_fill ? std::string("none") : fill_paint);

    std::string overlay_tag;
    if (overlay_wanted) {
        overlay_tag = indent + "<path";
        append_svg_attr(overlay_tag, "class", "ovra-idml-frame-stroke");
        append_svg_attr(overlay_tag, "d", d);
        append_corner_attrs(d, corners, overlay_tag);
        append_svg_attr(overlay_tag, "transform", transform);
        append_svg_attr(overlay_tag, "fill", "none");
    }
    std::string gap;
    StrokeCounts counts;
    const std::string after = project_stroke(model, item, d, geometry, indent, transform, tag, gap,
                                             overlay_wanted ? &overlay_tag : nullptr, counts);
    for (auto& [id, markup] : counts.gradients) gradients.emplace_back(std::move(id), std::move(markup));
    for (auto& [id, markup] : gradients)
        if (!has_paint_def(id)) paint_defs.push_back({id, std::move(markup)});
    stats_.unrealised_stripes += counts.unrealised_stripes;
    stats_.arrow_markers += counts.arrow_markers;
    stats_.stroke_overlays += counts.stroke_overlays;
    for (auto& [id, markup] : counts.markers)
        if (!has_clip_def(id)) clip_defs.push_back({id, std::move(markup)});
    std::string fill_path;
    if (split_fill) {
        // Fill and stroke effects apply apart: the fill is its own path after the stroked one.
        fill_path = indent + "<path";
        append_svg_attr(fill_path, "d", d);
        append_corner_attrs(d, corners, fill_path);
        append_svg_attr(fill_path, "transform", transform);
        append_svg_attr(fill_path, "data-ovra-effect-of", self);
        append_svg_attr(fill_path, "data-ovra-effect-part", "Fill");
        append_svg_attr(fill_path, "fill", fill_paint);
        append_svg_attr(fill_path, "stroke", "none");
        append_effect_attrs(fx_fill, fill_path);
        if (!is_visible_attr(item)) append_svg_attr(fill_path, "display", "none");
        fill_path += "/>\n";
        append_effect_attrs(fx_stroke, tag);
    }
    transparency.append_attrs(tag);
    append_output_attrs(model, item, tag);
    append_state_attrs(transparency, item, true, tag);
    tag += "/>\n";

    const bool object_group = draws(fx_object), content_group = draws(fx_content);
    if (object_group) {
        out += indent + "<g";
        append_svg_attr(out, "data-ovra-effect-of", self);
        append_effect_attrs(fx_object, out);
        out += ">\n";
    }
    const bool overlay_open = overlay_wanted;
    if (!overlay_open) out += gap;
    out += tag;
    out += fill_path;
    if (!overlay_open) out += after;
    if (content_group) {
        out += indent + "<g";
        append_svg_attr(out, "data-ovra-effect-of", self);
        append_svg_attr(out, "data-ovra-effect-part", "Content");
        append_effect_attrs(fx_content, out);
        out += ">\n";
    }
    if (text_frame) project_text(model, TextFrameModel(item), indent, out);
    const std::string& outline = corners.empty() ? d : corners;
    if (text_path.present) {
        project_text_path(model, item, text_path, indent, out);
        if (!text_frame) project_frame_content(model, item, outline, indent, out);
    } else if (!text_frame) {
        project_placed_graphic(model, graphic, graphic_count, item, outline, indent, out);
        project_frame_content(model, item, outline, indent, out);
    }
    if (content_group) out += indent + "</g>\n";
    if (overlay_open) {
        out += gap;
        if (!overlay_tag.empty()) {
            append_state_attrs(transparency, item, false, overlay_tag);
            append_svg_attr(overlay_tag, "data-ovra-locked", "true");
            overlay_tag += "/>\n";
            out += overlay_tag;
        }
        out += after;
    }
    if (object_group) out += indent + "</g>\n";
    ++stats_.paths;
    ++stats_.kinds[kind_name];
    if (text_frame) ++stats_.text_frames;
}

}  // namespace idml::proxy
