#include "projection/text/area_text_lines.h"

#include <algorithm>

#include "idml/package/new_document/new_document_fonts.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/text/line_content.h"
#include "projection/text/line_helpers.h"
#include "projection/text/text_styling.h"
#include "text/story/list_markers.h"

namespace idml::proxy {

namespace {

std::string clamped_slice(const std::string& text, std::uint64_t start, std::uint64_t end) {
    const std::uint64_t n = text.size();
    end = std::min(end, n);
    start = std::min(start, end);
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::string segment_runs(const LayoutLine& line, const AreaTextSource& area,
                         const ResolvedTextAttrs& base, std::int32_t& run_tspans) {
    std::string out;
    PendingShift pending;
    for (std::size_t i = 0; i < line.style_runs.size(); ++i) {
        const RunRange& seg = line.style_runs[i];
        const std::string shown =
            display_text(line.drop_soft_hyphens, clamped_slice(area.text, seg.start, seg.end));
        const DisplacementLists lists = piece_displacements(
            area.text, seg.start, seg.end, line.displacements, !line.displacements.empty(),
            i + 1 < line.style_runs.size(), line.drop_soft_hyphens, pending);
        const ResolvedTextAttrs& run = seg.run < area.runs.size() ? area.runs[seg.run].attrs : base;
        out += run_piece_markup(run, base, lists, shown, run_tspans);
    }
    return out;
}

}  // namespace

const ResolvedTextAttrs& area_base_attrs(const AreaTextSource& area) {
    if (area.runs.empty()) return area.fallback;
    if (!area.lines.empty() && !area.lines.front().style_runs.empty()) {
        const std::size_t r = area.lines.front().style_runs.front().run;
        if (r < area.runs.size()) return area.runs[r].attrs;
    }
    return area.runs.front().attrs;
}

bool area_uses_supersub(const AreaTextSource& area, const ResolvedTextAttrs& base) {
    std::vector<ResolvedTextAttrs> shown, markers;
    for (const LayoutLine& line : area.lines) {
        for (const RunRange& seg : line.style_runs)
            if (seg.run < area.runs.size()) shown.push_back(area.runs[seg.run].attrs);
        if (line.list_marker) markers.push_back(line.list_marker->attrs);
    }
    return needs_glyph_markup(base, shown, markers);
}

void append_area_text_style(std::string& tag, const AreaTextSource& area,
                            const ResolvedTextAttrs& base, bool with_fontsub) {
    append_svg_attr(tag, "font-family", display_family(base));
    if (with_fontsub && base.font_substituted) append_svg_attr(tag, "data-ovra-fontsub", "1");
    append_svg_attr(tag, "font-size", number_text(base.effective_size()));
    append_svg_attr(tag, "fill", base.fill_paint);
    append_text_presentation_attrs(tag, base, area_uses_supersub(area, base));
    append_svg_attr(tag, "xml:space", "preserve");
}

std::string area_text_lines(const AreaTextSource& area, const ResolvedTextAttrs& base,
                            const svgscene::AreaMeasureFn& measure, ProjectionStats& stats) {
    std::string out;
    for (const LayoutLine& line : area.lines) {
        out += "<tspan";
        append_svg_attr(out, "x", number_text(line.x));
        append_svg_attr(out, "y", number_text(line.baseline));
        append_svg_attr(out, "data-ovra-loff", std::to_string(line.start));
        append_svg_attr(out, "xml:space", "preserve");
        if (!line.anchor.empty()) append_svg_attr(out, "text-anchor", line.anchor);
        append_justification_attrs(out, line, base);
        out += '>';
        std::string content =
            tab_line_content(line, area.text, run_attrs_lookup(area.runs), base, 0,
                             identity_resolver(), measure, stats.run_tspans);
        if (content.empty())
            content = line.style_runs.empty() ? xml_escape_content(line.text)
                                              : segment_runs(line, area, base, stats.run_tspans);
        out += content;
        if (!line.style_runs.empty()) {
            std::size_t hyphen_tspans = 0;
            out += hyphen_markup(line, area.runs, base, hyphen_tspans);
            stats.run_tspans += static_cast<std::int32_t>(hyphen_tspans);
        }
        out += list_marker_tspan(line, base, stats.run_tspans);
        out += "</tspan>";
        ++stats.lines;
    }
    return out;
}

}  // namespace idml::proxy
