#include "text/layout/single_area_text.h"

#include <cmath>

#include "text/composer/run_list_composer.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

double auto_leading(double size) {
    const double s = size > 0 ? size : 12;
    return std::round(s * 1.2 * 100) / 100;
}

bool compose_single_area(const std::vector<StoryRun>& runs,
                         const std::vector<ResolvedParaAttrs>& paragraphs, const Rect& rect,
                         const svgscene::AreaMeasureFn& measure, const SingleAreaSetup& setup,
                         std::vector<LayoutLine>& lines) {
    if (runs.empty()) return false;
    std::vector<svgscene::AreaRun> area_runs;
    area_runs.reserve(runs.size());
    for (const StoryRun& run : runs) {
        svgscene::AreaRun area_run;
        area_run.text = run.text;
        area_run.font = run.attrs.area_font();
        area_runs.push_back(std::move(area_run));
    }
    const svgscene::AreaFrame frame{rect.x, rect.y, rect.width > 0 ? rect.width : 1,
                                    rect.height > 0 ? rect.height : 1};
    svgscene::AreaAttrs attrs;
    attrs.font = area_runs.front().font;
    attrs.leading = auto_leading(attrs.font.size);
    attrs.auto_leading = true;
    attrs.align = paragraphs.empty() ? "l" : justification_code(paragraphs.front().justification);
    attrs.valign = setup.valign;
    attrs.has_tab_interval = true;
    attrs.tab_interval = 36;
    attrs.first_baseline = setup.first_baseline;
    attrs.first_baseline_min = setup.first_baseline_min;
    for (const ResolvedParaAttrs& record : paragraphs)
        attrs.para_overrides.push_back(record.para_override());
    const svgscene::AreaRunsReflow reflow =
        svgscene::reflow_area_runs(area_runs, {frame}, {attrs}, measure, nullptr, {});
    if (reflow.areas.empty() || reflow.areas.front().reflow.placeholder) return reflow.overset;
    const svgscene::AreaRunsReflow::AreaResult& area = reflow.areas.front();
    for (const svgscene::AreaTspan& span : area.reflow.lines) {
        LayoutLine line;
        line.x = span.x;
        line.baseline = span.y;
        line.anchor = span.text_anchor;
        line.text = span.text;
        line.start = span.text_start + area.start;
        line.end = span.next_start + area.start;
        line.size = span.line_font_size;
        line.height = span.line_height;
        line.word_space_adjust = span.word_spacing_extra;
        line.letter_space_adjust = span.letter_spacing_extra;
        line.glyph_scale = span.glyph_scale;
        line.remaining_slack = span.justify_remainder;
        lines.push_back(std::move(line));
    }
    return reflow.overset;
}

}  // namespace idml::proxy
