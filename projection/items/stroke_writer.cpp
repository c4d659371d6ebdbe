#include "projection/items/stroke_writer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "document_ops/text_frames/text_path_measure.h"
#include "idml/model/doc_model.h"
#include "idml/model/object_style_cascade.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/gradient_svg.h"
#include "idml/resources/item_paint.h"
#include "idml/resources/swatch_colour.h"
#include "projection/items/arrowheads.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "svgscene/core/node.h"

namespace idml::proxy {

namespace {

const std::vector<BuiltInStrokeStyle>& built_in_styles() {
    static const std::vector<BuiltInStrokeStyle> table = {
        {"StrokeStyle/$ID/Triple_Stroke", 2, {0, 100.0 / 6, 250.0 / 6, 350.0 / 6, 500.0 / 6, 100}},
        {"StrokeStyle/$ID/ThickThinThick", 2, {0, 200.0 / 7, 300.0 / 7, 400.0 / 7, 500.0 / 7, 100}},
        {"StrokeStyle/$ID/ThinThickThin", 2, {0, 100.0 / 7, 250.0 / 7, 450.0 / 7, 600.0 / 7, 100}},
        {"StrokeStyle/$ID/ThickThick", 2, {0, 100.0 / 3, 200.0 / 3, 100}},
        {"StrokeStyle/$ID/ThickThin", 2, {0, 50, 500.0 / 6, 100}},
        {"StrokeStyle/$ID/ThinThick", 2, {0, 100.0 / 6, 50, 100}},
        {"StrokeStyle/$ID/ThinThin", 2, {0, 100.0 / 6, 500.0 / 6, 100}},
        {"StrokeStyle/$ID/Japanese Dots", 1, {2}},
        {"StrokeStyle/$ID/Canned Dotted", 1, {3}},
        {"StrokeStyle/$ID/Canned Dashed 3x2", 0, {3, 2}},
        {"StrokeStyle/$ID/Canned Dashed 4x4", 0, {4, 4}},
        {"StrokeStyle/$ID/Dashed", 0, {1, 1}},
    };
    return table;
}

std::string cascade(DocModel& model, const PageItemModel& item, const char* name) {
    return resolve_item_attr(model, item, name).value;
}

double number_or(const std::string& text, double fallback) {
    double v = 0;
    return parse_number(text, v) ? v : fallback;
}

std::string end_join(const std::string& join) {
    if (join == "RoundEndJoin") return "round";
    if (join == "BevelEndJoin") return "bevel";
    return {};
}

void append_paint_attrs(const ResolvedStroke& s, const std::string& paint, const std::string& dash,
                        std::string& target) {
    append_svg_attr(target, "stroke", paint);
    append_svg_attr(target, "stroke-width", number_text(s.weight));
    if (!s.linecap.empty()) append_svg_attr(target, "stroke-linecap", s.linecap);
    if (!s.linejoin.empty()) append_svg_attr(target, "stroke-linejoin", s.linejoin);
    if (s.miter_limit != 4) append_svg_attr(target, "stroke-miterlimit", number_text(s.miter_limit));
    if (!dash.empty()) append_svg_attr(target, "stroke-dasharray", dash);
    if (!s.alignment.empty()) append_svg_attr(target, "data-ovra-stroke-align", s.alignment);
}

bool has_line_end(const std::string& end) { return !end.empty() && end != "None"; }

}  // namespace

const BuiltInStrokeStyle* built_in_stroke_style(const std::string& name) {
    for (const BuiltInStrokeStyle& row : built_in_styles())
        if (name == row.name) return &row;
    return nullptr;
}

std::vector<double> parse_dash_values(const std::string& text) {
    std::string spaced = text;
    for (char& c : spaced)
        if (c == ',') c = ' ';
    std::vector<double> out;
    if (!parse_number_list(spaced, out)) return {};
    for (double v : out)
        if (!std::isfinite(v) || v < 0) return {};
    return out;
}

void read_stroke_style(DocModel& model, const std::string& stroke_type, const std::string& dash_and_gap,
                       ResolvedStroke& s) {
    s.stroke_type = stroke_type;
    const PageItemModel style = stroke_type.empty() ? PageItemModel{} : model.item_by_self(stroke_type);
    const std::string name = style.resolves() ? style.element_name() : std::string();
    if (name == "DashedStrokeStyle" || name == "DottedStrokeStyle") {
        const bool dots = name == "DottedStrokeStyle";
        s.pattern = parse_dash_values(style.attr(dots ? "DotArray" : "DashArray"));
        if (s.corner_adjustment.empty()) s.corner_adjustment = style.attr("StrokeCornerAdjustment");
        if (!dots && !style.attr("EndCap").empty()) s.linecap = svg_line_cap(style.attr("EndCap"));
        if (dots && !s.pattern.empty()) {
            s.dotted = true;
            s.linecap = "round";
        }
        s.kind = s.pattern.empty() ? 0 : 1;
        return;
    }
    if (name == "StripedStrokeStyle") {
        s.pattern = parse_dash_values(style.attr("StripeArray"));
        if (s.pattern.size() < 2 || s.pattern.size() % 2) s.pattern.clear();
        s.kind = s.pattern.empty() ? 0 : 2;
        return;
    }
    const std::string style_name = style.resolves() ? style.attr("Name") : std::string();
    if (stroke_type.empty() || stroke_type == "StrokeStyle/$ID/Solid" || style_name == "$ID/Solid" ||
        style_name == "Solid") {
        s.kind = 0;
        return;
    }
    const BuiltInStrokeStyle* row = built_in_stroke_style(stroke_type);
    if (!row) {
        s.kind = 3;
        return;
    }
    s.pattern.clear();
    if (row->kind == 2) {
        s.pattern = row->numbers;
        s.kind = 2;
    } else if (row->kind == 0) {
        s.pattern = parse_dash_values(dash_and_gap);
        if (s.pattern.empty())
            for (double v : row->numbers) s.pattern.push_back(v * s.weight);
        s.kind = 1;
    } else {
        for (double v : row->numbers) s.pattern.push_back(v * s.weight);
        s.dotted = true;
        s.linecap = "round";
        s.kind = 1;
    }
}

std::string tinted_hex(const std::string& colour, double tint) {
    int r = 0, g = 0, b = 0;
    if (!(tint >= 0 && tint < 100) || !parse_hex_rgb(colour, r, g, b)) return colour;
    const auto mix = [tint](int c) { return (c - 255.0) * tint / 100 + 255; };
    return rgb_hex(mix(r), mix(g), mix(b));
}

ResolvedStroke resolve_stroke(DocModel& model, const PageItemModel& item,
                              std::vector<std::pair<std::string, std::string>>& gradients) {
    ResolvedStroke s;
    const ItemPaint paint = idml::read_item_paint(model, item, true, gradients);
    s.paint = paint.paint;
    s.swatch = paint.swatch;
    s.weight = number_or(cascade(model, item, "StrokeWeight"), 0);
    if (!std::isfinite(s.weight) || s.weight < 0) s.weight = 0;
    s.has_stroke = !paint.none && s.weight > 0;
    const std::string alignment = cascade(model, item, "StrokeAlignment");
    if (alignment == "InsideAlignment") s.alignment = "inside";
    if (alignment == "OutsideAlignment") s.alignment = "outside";
    s.linecap = svg_line_cap(cascade(model, item, "EndCap"));
    s.linejoin = end_join(cascade(model, item, "EndJoin"));
    s.miter_limit = number_or(cascade(model, item, "MiterLimit"), 4);
    s.corner_adjustment = cascade(model, item, "StrokeCornerAdjustment");
    read_stroke_style(model, cascade(model, item, "StrokeType"), cascade(model, item, "StrokeDashAndGap"), s);
    s.gap_color = cascade(model, item, "GapColor");
    s.gap_tint = number_or(cascade(model, item, "GapTint"), -1);
    s.overprint_gap = cascade(model, item, "OverprintGap") == "true";
    std::string gap;
    bool no_gap = false;
    if (!s.gap_color.empty() && swatch_rgb_full(model, s.gap_color, gap, no_gap) && !no_gap)
        s.gap_paint = tinted_hex(gap, s.gap_tint);
    s.start_line_end = cascade(model, item, "LeftLineEnd");
    s.end_line_end = cascade(model, item, "RightLineEnd");
    s.start_arrow_scale = number_or(cascade(model, item, "LeftArrowHeadScale"), 100);
    s.end_arrow_scale = number_or(cascade(model, item, "RightArrowHeadScale"), 100);
    s.arrows_outside = cascade(model, item, "ArrowHeadAlignment") == "OutsidePath";
    return s;
}

std::string stroke_dasharray_text(const ResolvedStroke& s) {
    if (s.kind != 1 || s.pattern.empty()) return {};
    bool any = false;
    std::string out;
    for (std::size_t i = 0; i < s.pattern.size(); ++i) {
        const double v = s.pattern[i];
        any = any || v > 0;
        if (i) out += ',';
        if (s.dotted)
            out += v > 0 ? "0," + number_text(v) : std::string("0,1");
        else
            out += number_text(v);
    }
    return any ? out : std::string();
}

double path_length(const PathGeometry& geometry) { return measure_text_path(geometry).length; }

std::string project_stroke(DocModel& model, const PageItemModel& item, const std::string& path_data,
                           const PathGeometry& geometry, const std::string& indent, const std::string& transform,
                           std::string& element_attrs, std::string& gap_out,
                           std::string* stroke_element_attrs, StrokeCounts& counts) {
    const ResolvedStroke s = resolve_stroke(model, item, counts.gradients);
    std::string& target = stroke_element_attrs ? *stroke_element_attrs : element_attrs;
    if (!s.swatch.empty()) append_svg_attr(element_attrs, "data-idml-stroke", s.swatch);
    const double tint = number_or(cascade(model, item, "StrokeTint"), -1);
    if (tint >= 0 && tint < 100) append_svg_attr(element_attrs, "data-idml-stroke-tint", number_text(tint));
    if (!s.stroke_type.empty() && s.stroke_type != "StrokeStyle/$ID/Solid")
        append_svg_attr(element_attrs, "data-idml-stroke-type", s.stroke_type);
    if (!s.corner_adjustment.empty() && s.corner_adjustment != "None" && s.kind == 1)
        append_svg_attr(element_attrs, "data-idml-stroke-corner", s.corner_adjustment);
    const bool gap_written = !s.gap_color.empty() && s.gap_color != "Swatch/None";
    if (gap_written) {
        append_svg_attr(element_attrs, "data-idml-gap", s.gap_color);
        if (s.gap_tint >= 0) append_svg_attr(element_attrs, "data-idml-gap-tint", number_text(s.gap_tint));
        if (s.overprint_gap) append_svg_attr(element_attrs, "data-idml-gap-overprint", "true");
    }
    const bool start_arrow = has_line_end(s.start_line_end), end_arrow = has_line_end(s.end_line_end);
    if (start_arrow) append_svg_attr(element_attrs, "data-idml-line-start", s.start_line_end);
    if (end_arrow) append_svg_attr(element_attrs, "data-idml-line-end", s.end_line_end);
    if (start_arrow || end_arrow) {
        if (s.start_arrow_scale != 100)
            append_svg_attr(element_attrs, "data-idml-arrow-scale-start", number_text(s.start_arrow_scale));
        if (s.end_arrow_scale != 100)
            append_svg_attr(element_attrs, "data-idml-arrow-scale-end", number_text(s.end_arrow_scale));
        if (s.arrows_outside) append_svg_attr(element_attrs, "data-idml-arrow-align", "OutsidePath");
    }
    const std::string dash = stroke_dasharray_text(s);
    if (!s.has_stroke) {
        append_svg_attr(element_attrs, "stroke", "none");
        if (stroke_element_attrs) stroke_element_attrs->clear();
        if (!s.linecap.empty()) append_svg_attr(element_attrs, "stroke-linecap", s.linecap);
        if (!s.linejoin.empty()) append_svg_attr(element_attrs, "stroke-linejoin", s.linejoin);
        if (s.miter_limit != 4) append_svg_attr(element_attrs, "stroke-miterlimit", number_text(s.miter_limit));
        if (!dash.empty()) append_svg_attr(element_attrs, "stroke-dasharray", dash);
        if (!s.alignment.empty()) append_svg_attr(element_attrs, "data-ovra-stroke-align", s.alignment);
        return {};
    }
    const auto overlay_path = [&](const char* cls, const std::string& paint, double width, const std::string& dasharray,
                                  const std::string& align) -> std::string {
        if (!(width > 0)) return {};
        std::string line = indent + "<path";
        append_svg_attr(line, "class", cls);
        append_svg_attr(line, "d", path_data);
        append_svg_attr(line, "transform", transform);
        append_svg_attr(line, "fill", "none");
        ResolvedStroke aligned = s;
        aligned.alignment = align;
        aligned.weight = width;
        append_paint_attrs(aligned, paint, dasharray, line);
        append_svg_attr(line, "data-ovra-locked", "true");
        line += "/>\n";
        ++counts.stroke_overlays;
        return line;
    };
    bool closed_only = !geometry.subpaths.empty();
    for (std::size_t i = 0; i < geometry.subpaths.size(); ++i)
        closed_only = closed_only && i < geometry.open.size() && !geometry.open[i];
    const bool banded = s.kind == 2 && s.pattern.size() >= 2 && closed_only;
    // Stripes on an open path are drawn as a plain stroke, and counted.
    if (s.kind == 2 && !banded) ++counts.unrealised_stripes;
    const bool gap_visible = s.gap_paint != "none" && !s.gap_paint.empty() && (banded || !dash.empty());
    double trim_start = 0, trim_end = 0;
    if (start_arrow || end_arrow) {
        const std::string self = item.attr("Self");
        const struct {
            const std::string& name;
            double scale;
            bool at_start;
            const char* end;
            const char* attr;
            double& trim;
        } ends[] = {{s.start_line_end, s.start_arrow_scale, true, "start", "marker-start", trim_start},
                    {s.end_line_end, s.end_arrow_scale, false, "end", "marker-end", trim_end}};
        for (const auto& e : ends) {
            ArrowheadShape shape = arrowhead_shape(e.name, s.weight * e.scale / 100, e.at_start, s.paint);
            if (!shape.has_content) continue;
            if (s.arrows_outside) offset_arrowhead(shape, e.at_start ? -1 : 1);
            else e.trim = shape.trim;
            const std::string id = arrowhead_marker_id(self, e.end);
            counts.markers.emplace_back(id, arrowhead_marker_markup(id, shape));
            append_svg_attr(target, e.attr, "url(#" + id + ")");
            ++counts.arrow_markers;
        }
    }
    if ((trim_start > 0 || trim_end > 0) && dash.empty() && !banded) {
        // The stroke stops where each arrowhead begins: a dash pattern that skips the trims.
        const double length = path_length(geometry);
        const double kept = length - trim_start - trim_end;
        if (kept > 0)
            append_svg_attr(target, "style", "stroke-dasharray:0," + number_text(trim_start) + "," + number_text(kept) +
                                                 "," + number_text(kept + length + 1));
    }
    if (!banded) {
        if (stroke_element_attrs) append_svg_attr(element_attrs, "stroke", "none");
        append_paint_attrs(s, s.paint, dash, target);
        if (gap_visible) gap_out = overlay_path("ovra-idml-stroke-gap", s.gap_paint, s.weight, "", s.alignment);
        return {};
    }
    // Stripes as bands measured from the path line, positive outward: each band is an outside
    // and an inside stroke, masked to its own side when it lies wholly on one.
    append_svg_attr(element_attrs, "stroke", "none");
    if (stroke_element_attrs) stroke_element_attrs->clear();
    std::string overlay;
    if (gap_visible) overlay = overlay_path("ovra-idml-stroke-gap", s.gap_paint, s.weight, "", s.alignment);
    const double outer = s.alignment == "inside" ? 0 : s.alignment == "outside" ? s.weight : s.weight / 2;
    const double inner = s.alignment == "outside" ? 0 : s.alignment == "inside" ? s.weight : s.weight / 2;
    const Rect bounds = subpaths_bounds(geometry);
    const double margin = 2 * s.weight + 4;
    const std::string item_self = item.attr("Self");
    int masks = 0;
    for (std::size_t j = 0; j + 1 < s.pattern.size(); j += 2) {
        const double top = std::min(outer, outer - s.weight * s.pattern[j] / 100);
        const double bottom = std::max(-inner, outer - s.weight * s.pattern[j + 1] / 100);
        if (top <= bottom) continue;
        std::string band;
        if (top > 0) band += overlay_path("ovra-idml-stroke-stripe", s.paint, top, "", "outside");
        if (bottom < 0) band += overlay_path("ovra-idml-stroke-stripe", s.paint, -bottom, "", "inside");
        if (bottom <= 0 && 0 <= top) {
            overlay += band;
            continue;
        }
        const std::string id = "idmlband_" + sanitize_id(item_self) + "_" + std::to_string(masks++);
        std::string mask = "    <mask";
        append_svg_attr(mask, "id", id);
        append_svg_attr(mask, "maskUnits", "userSpaceOnUse");
        append_svg_attr(mask, "x", number_text(bounds.x - margin));
        append_svg_attr(mask, "y", number_text(bounds.y - margin));
        append_svg_attr(mask, "width", number_text(bounds.width + 2 * margin));
        append_svg_attr(mask, "height", number_text(bounds.height + 2 * margin));
        mask += ">\n";
        const auto mask_line = [&](const char* paint, double width, const char* align) {
            mask += "      <path";
            append_svg_attr(mask, "d", path_data);
            append_svg_attr(mask, "fill", "none");
            append_svg_attr(mask, "stroke", paint);
            append_svg_attr(mask, "stroke-width", number_text(width));
            append_svg_attr(mask, "data-ovra-stroke-align", align);
            mask += "/>\n";
        };
        if (top > 0) {
            mask_line("#ffffff", top, "outside");
            mask_line("#000000", bottom, "outside");
        } else {
            mask_line("#ffffff", -bottom, "inside");
            mask_line("#000000", -top, "inside");
        }
        mask += "    </mask>\n";
        counts.markers.emplace_back(id, std::move(mask));
        const std::size_t end = band.find("/>\n");
        if (end != std::string::npos) band.insert(end, " mask=\"url(#" + id + ")\"");
        overlay += band;
    }
    return overlay;
}

}  // namespace idml::proxy
