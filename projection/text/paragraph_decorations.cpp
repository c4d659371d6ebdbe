#include "projection/text/paragraph_decorations.h"

#include <algorithm>

#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

std::string point_text(double x, double y) { return number_text(x) + "," + number_text(y); }

// A radius that is not positive (or not a number) draws a square corner.
double clamped_radius(double r, double half_side) { return r > 0 ? std::min(half_side, r) : 0; }

void append_arc(std::string& d, double r, double x, double y) {
    d += "A" + point_text(r, r) + " 0 0 1 " + point_text(x, y);
}

// A named style the dash list cannot show (striped or any other non-solid one) is kept by name.
bool keeps_style_name(std::int32_t kind) { return kind == 2 || kind == 3; }

bool positive_box(double w, double h) { return w > 0 && h > 0; }

// The colour of a rule that has none of its own: the fill of the first run of the frame's first
// line, black when the frame shows no run.
std::string text_fill_of(const StoryLayout& story, const FrameLayout& frame) {
    if (frame.lines.empty() || frame.lines.front().style_runs.empty()) return "#000000";
    const std::size_t run = frame.lines.front().style_runs.front().run;
    return run < story.runs.size() ? story.runs[run].attrs.fill_paint : std::string("#000000");
}

// The paths of one border: one outline with its corners when the four sides weigh the same,
// else each side of positive weight on its own (the corners are then square).
void append_border(std::string& paths, const std::string& indent, const ParagraphBorder& border,
                   double x, double y, double w, double h) {
    const auto& [top, bottom, left, right] = border.line_weights;
    const std::string dashes = dash_array_text(border.stroke_kind, border.dash, top);
    if (top == bottom && top == left && top == right) {
        const auto& [top_left, top_right, bottom_left, bottom_right] = border.corner_radii;
        append_border_side(paths, indent, border, dashes,
                           rounded_rect_path(x, y, w, h, top_left, top_right, bottom_right, bottom_left), top);
        return;
    }
    const std::string x1 = number_text(x + w), y1 = number_text(y + h);
    append_border_side(paths, indent, border, dashes, "M" + point_text(x, y) + "H" + x1, top);
    append_border_side(paths, indent, border, dashes, "M" + point_text(x, y + h) + "H" + x1, bottom);
    append_border_side(paths, indent, border, dashes, "M" + point_text(x, y) + "V" + y1, left);
    append_border_side(paths, indent, border, dashes, "M" + point_text(x + w, y) + "V" + y1, right);
}

// The group around `paths`, in the frame's space; nothing when there is no path.
void append_group(std::string& out, const std::string& indent, const char* css_class,
                  const Mat2x3& frame_transform, const std::string& paths) {
    if (paths.empty()) return;
    out += indent + "<g";
    append_svg_attr(out, "class", css_class);
    append_svg_attr(out, "data-ovra-locked", "true");
    append_svg_attr(out, "transform", svg_matrix_text(frame_transform));
    out += ">\n";
    out += paths;
    out += indent + "</g>\n";
}

}  // namespace

std::string dash_array_text(std::int32_t kind, const std::vector<double>& dashes, double weight) {
    if (kind != 1 || dashes.empty()) return {};
    const double stand_in = weight > 0.01 ? weight : 0.01;
    std::string text;
    for (const double length : dashes) {
        if (!text.empty()) text += ',';
        text += number_text(length > 0 ? length : stand_in);
    }
    return text;
}

std::string rounded_rect_path(double x, double y, double w, double h, double top_left, double top_right,
                              double bottom_right, double bottom_left) {
    double half = std::min(w, h) / 2;
    if (!(half > 0)) half = 0;
    const double r0 = clamped_radius(top_left, half), r1 = clamped_radius(top_right, half);
    const double r2 = clamped_radius(bottom_right, half), r3 = clamped_radius(bottom_left, half);
    if (r0 == 0 && r1 == 0 && r2 == 0 && r3 == 0)
        return "M" + point_text(x, y) + "H" + number_text(x + w) + "V" + number_text(y + h) + "H" +
               number_text(x) + "Z";
    std::string d = "M" + point_text(x + r0, y) + "H" + number_text(x + w - r1);
    if (r1 > 0) append_arc(d, r1, x + w, y + r1);
    d += "V" + number_text(y + h - r2);
    if (r2 > 0) append_arc(d, r2, x + w - r2, y + h);
    d += "H" + number_text(x + r3);
    if (r3 > 0) append_arc(d, r3, x, y + h - r3);
    d += "V" + number_text(y + r0);
    if (r0 > 0) append_arc(d, r0, x + r0, y);
    return d + "Z";
}

bool append_border_side(std::string& out, const std::string& indent, const ParagraphBorder& border,
                        const std::string& dashes, const std::string& d, double weight) {
    if (!(weight > 0)) return false;
    out += indent + "  <path";
    append_svg_attr(out, "class", "ovra-idml-para-border");
    append_svg_attr(out, "d", d);
    append_svg_attr(out, "fill", "none");
    append_svg_attr(out, "stroke", border.paint);
    append_svg_attr(out, "stroke-width", number_text(weight));
    if (!dashes.empty()) append_svg_attr(out, "stroke-dasharray", dashes);
    if (dashes.empty() && (border.type.size() < 9 || border.type.find("$ID/Solid") == std::string::npos))
        append_svg_attr(out, "data-idml-stroke-style", border.type);
    out += " />\n";
    return true;
}

bool append_paragraph_rule(std::string& out, const std::string& indent, const ParagraphRule& rule,
                           const std::string& text_fill, double x0, double y, double x1) {
    if (!(rule.line_weight > 0) || !(x0 < x1)) return false;
    const std::string& colour = rule.paint.empty() ? text_fill : rule.paint;
    if (colour == "none") return false;
    out += indent + "  <path";
    append_svg_attr(out, "class", "ovra-idml-para-rule");
    append_svg_attr(out, "d", "M" + point_text(x0, y) + "H" + number_text(x1));
    append_svg_attr(out, "fill", "none");
    append_svg_attr(out, "stroke", colour);
    append_svg_attr(out, "stroke-width", number_text(rule.line_weight));
    const std::string dashes = dash_array_text(rule.stroke_kind, rule.dash, rule.line_weight);
    if (!dashes.empty()) append_svg_attr(out, "stroke-dasharray", dashes);
    if (keeps_style_name(rule.stroke_kind)) append_svg_attr(out, "data-idml-stroke-style", rule.type);
    out += " />\n";
    return true;
}

void project_paragraph_decorations(ProxyProjector& projector, const StoryLayout& story,
                                   const FrameLayout& frame, std::size_t frame_index,
                                   const Mat2x3& frame_transform, const std::string& indent,
                                   std::string& out) {
    ProjectionStats& stats = projector.stats();
    std::string paths;
    std::string text_fill;  // worked out at the first rule that needs it
    for (const ParagraphDecoration& record : story.decorations) {
        if (record.frame != frame_index || record.paragraph >= story.paragraphs.size()) continue;
        const ResolvedParaAttrs& para = story.paragraphs[record.paragraph];
        if (record.has_shading && para.shading_paint != "none" &&
            positive_box(record.shading_width, record.shading_height)) {
            paths += indent + "  <path";
            append_svg_attr(paths, "class", "ovra-idml-para-shading");
            append_svg_attr(paths, "d",
                            rounded_rect_path(record.shading_left, record.shading_top, record.shading_width,
                                              record.shading_height, para.shading_top_left_radius,
                                              para.shading_top_right_radius, para.shading_bottom_right_radius,
                                              para.shading_bottom_left_radius));
            append_svg_attr(paths, "fill", para.shading_paint);
            append_svg_attr(paths, "stroke", "none");
            paths += " />\n";
            ++stats.shading_paths;
        }
        if (record.has_border && para.border.paint != "none" &&
            positive_box(record.border_width, record.border_height)) {
            append_border(paths, indent, para.border, record.border_left, record.border_top, record.border_width,
                          record.border_height);
            ++stats.borders;
        }
        const auto rule = [&](bool has, const ParagraphRule& settings, double x0, double y, double x1) {
            if (!has) return;
            if (text_fill.empty()) text_fill = text_fill_of(story, frame);
            if (append_paragraph_rule(paths, indent, settings, text_fill, x0, y, x1)) ++stats.paragraph_rules;
        };
        rule(record.has_rule_above, para.rule_above, record.rule_above_left, record.rule_above_y,
             record.rule_above_right);
        rule(record.has_rule_below, para.rule_below, record.rule_below_left, record.rule_below_y,
             record.rule_below_right);
    }
    append_group(out, indent, "ovra-idml-para-deco", frame_transform, paths);
}

void project_column_rules(ProxyProjector& projector, const FrameLayout& frame, const Mat2x3& frame_transform,
                          const std::string& indent, std::string& out) {
    const ColumnRuleAttrs& rule = frame.column_rule;
    if (frame.column_rule_segments.empty() || !(rule.width > 0) || rule.paint == "none") return;
    const std::string dashes = dash_array_text(rule.stroke_kind, rule.dash, rule.width);
    const std::string weight = number_text(rule.width);
    std::string paths;
    for (const ColumnRuleSegment& segment : frame.column_rule_segments) {
        paths += indent + "  <path";
        append_svg_attr(paths, "class", "ovra-idml-column-rule");
        append_svg_attr(paths, "d",
                        "M" + point_text(segment.x0, segment.y0) +
                            (segment.horizontal ? "H" + number_text(segment.x1) : "V" + number_text(segment.y1)));
        append_svg_attr(paths, "fill", "none");
        append_svg_attr(paths, "stroke", rule.paint);
        append_svg_attr(paths, "stroke-width", weight);
        if (!dashes.empty()) append_svg_attr(paths, "stroke-dasharray", dashes);
        if (keeps_style_name(rule.stroke_kind)) append_svg_attr(paths, "data-idml-stroke-style", rule.type);
        paths += " />\n";
        ++projector.stats().column_rules;
    }
    append_group(out, indent, "ovra-idml-column-rules", frame_transform, paths);
}

}  // namespace idml::proxy
