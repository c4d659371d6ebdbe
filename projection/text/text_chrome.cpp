#include "projection/text/text_chrome.h"

#include <algorithm>
#include <cmath>

#include "document_ops/merge_conditions/conditional_text_settings.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/spreads/proxy_projector.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

namespace {

std::string slice(const std::string& text, std::uint64_t start, std::uint64_t end) {
    end = std::min<std::uint64_t>(end, text.size());
    start = std::min(start, end);
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

double piece_width(const LayoutLine& line, const std::string& text, std::uint64_t start,
                   std::uint64_t end, const ResolvedTextAttrs& attrs,
                   const svgscene::AreaMeasureFn& measure) {
    if (start >= end) return 0;
    return measure(display_text(line.drop_soft_hyphens, slice(text, start, end)), attrs.area_font());
}

void append_point(std::string& d, const char* command, double x, double y) {
    d += command;
    d += number_text(x);
    d += ' ';
    d += number_text(y);
}

}  // namespace

double line_offset_x(const LayoutLine& line, const std::string& text,
                     const std::vector<StoryRun>& runs, const ResolvedTextAttrs& fallback,
                     const svgscene::AreaMeasureFn& measure, std::uint64_t offset, double* total) {
    if (line.style_runs.empty()) {
        const std::uint64_t to = std::clamp(offset, line.start, std::max(line.start, line.end));
        if (total) *total = piece_width(line, text, line.start, line.end, fallback, measure);
        return piece_width(line, text, line.start, to, fallback, measure);
    }
    double distance = 0, sum = 0;
    for (const RunRange& seg : line.style_runs) {
        if (seg.start >= seg.end) continue;
        const ResolvedTextAttrs& attrs = seg.run < runs.size() ? runs[seg.run].attrs : fallback;
        const double w = piece_width(line, text, seg.start, seg.end, attrs, measure);
        sum += w;
        if (seg.end <= offset)
            distance += w;
        else if (seg.start < offset)
            distance += piece_width(line, text, seg.start, offset, attrs, measure);
    }
    if (total) *total = sum;
    return distance;
}

void append_chrome_flags(std::string& tag, bool printable) {
    if (!printable) append_svg_attr(tag, "data-ovra-screen-only", "1");
    append_svg_attr(tag, "data-ovra-locked", "true");
}

std::string wavy_underline_path(double x0, double x1, double y, double k) {
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y) || !(k > 0)) return {};
    if ((x1 - x0) / k > static_cast<double>(kMaxWavySegments)) return {};
    std::string d;
    append_point(d, "M", x0, y);
    bool up = true;
    for (double x = x0; x < x1; x += k) {
        append_point(d, "Q", x + 0.5 * k, up ? y - 0.6 * k : y + 0.6 * k);
        d += ' ';
        d += number_text(std::min(x1, x + k));
        d += ' ';
        d += number_text(y);
        up = !up;
    }
    return d;
}

void ProxyProjector::project_text_chrome(const FrameLayout& frame, const StoryLayout& story,
                                         DocModel& model, const Mat2x3& matrix,
                                         const std::string& indent, std::string& out) {
    if (story.condition_spans.empty() && story.hidden_texts.empty() && story.notes.empty() &&
        story.change_marks.empty() && story.change_spans.empty())
        return;
    if (frame.lines.empty()) return;
    bool shown = true, printable = false;
    if (!story.condition_spans.empty() || !story.hidden_texts.empty()) {
        const ConditionalTextSettings settings = read_conditional_text_settings(model);
        shown = settings.shows_indicators();
        printable = settings.prints_indicators();
    }
    std::vector<ConditionMark> marks;
    if (shown)
        for (const ConditionSpan& c : story.condition_spans)
            marks.push_back({c.start, c.end, c.color, c.indicator_method, c.underline_appearance, printable});
    for (const ChangeSpan& c : story.change_spans)
        marks.push_back({c.start, c.end, c.color, "UseHighlight", "", false});
    std::vector<ChromeMarker> markers;
    if (shown)
        for (const TextChromeMark& m : story.hidden_texts) markers.push_back({&m, 0});
    for (const TextChromeMark& m : story.notes) markers.push_back({&m, 1});
    for (const TextChromeMark& m : story.change_marks) markers.push_back({&m, 2});

    const ResolvedTextAttrs fallback =
        story.runs.empty() ? ResolvedTextAttrs{} : story.runs.front().attrs;
    const svgscene::AreaMeasureFn measure = area_measure();
    std::string body;
    for (const LayoutLine& line : frame.lines) {
        if (line.start >= line.end) continue;
        const double s = line.size > 0 ? line.size : fallback.point_size;
        const double b = line.baseline;
        for (const ConditionMark& mark : marks) {
            const std::uint64_t a = std::max(mark.start, line.start);
            const std::uint64_t e = std::min(mark.end, line.end);
            if (a >= e) continue;
            double w = 0;
            const double x0 = line_offset_x(line, story.text, story.runs, fallback, measure, a, &w);
            const double x1 = line_offset_x(line, story.text, story.runs, fallback, measure, e);
            const double left = line.start_x(w);
            if (!(x1 > x0)) continue;
            body += indent + "  ";
            if (mark.indicator_method == "UseUnderline") {
                const double y = b + 0.12 * s;
                std::string d;
                if (mark.underline_appearance == "Wavy")
                    d = wavy_underline_path(left + x0, left + x1, y, std::max(0.28 * s, 1.0));
                if (d.empty()) {
                    // A straight line also stands in for a wave too long to draw.
                    append_point(d, "M", left + x0, y);
                    append_point(d, "L", left + x1, y);
                }
                body += "<path";
                append_svg_attr(body, "class", "ovra-idml-condition");
                append_svg_attr(body, "d", d);
                if (mark.underline_appearance == "Dashed")
                    append_svg_attr(body, "stroke-dasharray",
                                    number_text(0.25 * s) + " " + number_text(0.18 * s));
                append_svg_attr(body, "fill", "none");
                append_svg_attr(body, "stroke", mark.color);
                append_svg_attr(body, "stroke-width", number_text(std::max(0.07 * s, 0.4)));
            } else {
                body += "<rect";
                append_svg_attr(body, "class", "ovra-idml-condition");
                append_svg_attr(body, "x", number_text(left + x0));
                append_svg_attr(body, "y", number_text(b - 0.8 * s));
                append_svg_attr(body, "width", number_text(x1 - x0));
                append_svg_attr(body, "height", number_text(1.05 * s));
                append_svg_attr(body, "fill", mark.color);
                append_svg_attr(body, "fill-opacity", "0.22");
            }
            append_chrome_flags(body, mark.printable);
            body += "/>\n";
        }
        for (const ChromeMarker& marker : markers) {
            const std::uint64_t offset = marker.mark->offset;
            if (offset < line.start || offset >= line.end) continue;
            double w = 0;
            const double x =
                line_offset_x(line, story.text, story.runs, fallback, measure, offset, &w) +
                line.start_x(w);
            std::vector<std::pair<double, double>> pts;
            const char* cls = "ovra-idml-hidden";
            const char* tie = "data-idml-hidden";
            if (marker.kind == 1) {
                const double a = 0.42 * s, h = 0.62 * s;
                pts = {{x, b}, {x, b - h}, {x + 0.65 * a, b - h}, {x + a, b - 0.65 * h}, {x + a, b}};
                cls = "ovra-idml-note";
                tie = "data-idml-note";
                ++stats_.notes;
            } else if (marker.kind == 2) {
                const double c = 0.17 * s;
                pts = {{x - c, b}, {x, b - 0.45 * s}, {x + c, b}};
                cls = "ovra-idml-change";
                tie = "data-idml-change";
                ++stats_.changes;
            } else {
                pts = {{x, b + 0.12 * s}, {x, b - 0.72 * s}, {x + 0.16 * s, b - 0.72 * s},
                       {x + 0.16 * s, b + 0.12 * s}};
                ++stats_.hidden_text_markers;
            }
            std::string d;
            for (std::size_t i = 0; i < pts.size(); ++i)
                append_point(d, i ? "L" : "M", pts[i].first, pts[i].second);
            d += 'Z';
            body += indent + "  <path";
            append_svg_attr(body, "class", cls);
            append_svg_attr(body, tie, std::to_string(marker.mark->node));
            append_svg_attr(body, "d", d);
            append_svg_attr(body, "fill", marker.mark->color);
            append_chrome_flags(body, marker.kind == 0 && printable);
            body += "/>\n";
        }
    }
    if (body.empty()) return;
    out += indent + "<g";
    append_svg_attr(out, "class", "ovra-idml-text-chrome");
    append_svg_attr(out, "data-idml-story", story.story_self);
    append_svg_attr(out, "transform", svg_matrix_text(matrix));
    append_svg_attr(out, "data-ovra-locked", "true");
    out += ">\n" + body + indent + "</g>\n";
    stats_.conditions += static_cast<std::int32_t>(story.condition_spans.size());
}

}  // namespace idml::proxy
