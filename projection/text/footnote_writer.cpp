// The footnote area of one text frame: the separator rule and each footnote the story layout
// placed there, as an area-text element the text session edits in place.

#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/spreads/master_application.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/text/area_text_lines.h"
#include "projection/text/table_paint.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

void ProxyProjector::project_footnotes(const FrameLayout& frame, const StoryLayout& story,
                                       DocModel& model, const Mat2x3& matrix,
                                       const std::string& indent, std::string& out) {
    if (story.footnotes.empty()) return;
    std::vector<const FootnoteArea*> areas;
    for (const FootnoteArea& area : story.footnote_areas)
        if (area.frame < story.frames.size() && story.frames[area.frame].frame_self == frame.frame_self)
            areas.push_back(&area);
    if (areas.empty()) return;
    const bool in_master = !master_context_page.empty();
    const svgscene::AreaMeasureFn measure = area_measure();
    const ResolvedTextAttrs defaults;

    out += indent + "<g";
    append_svg_attr(out, "class", "ovra-idml-footnotes");
    append_svg_attr(out, "data-idml-story", story.story_self);
    append_svg_attr(out, "transform", svg_matrix_text(matrix));
    out += ">\n";
    for (const FootnoteArea* area : areas) {
        std::string colour;
        if (area->rule_on && area->rule_weight > 0 && area->rule_x1 > area->rule_x0 &&
            table_paint_colour(model, area->rule_color, area->rule_tint, colour)) {
            out += indent + "  <path";
            append_svg_attr(out, "class", "ovra-idml-footnote-rule");
            append_svg_attr(out, "d", "M" + number_text(area->rule_x0) + " " + number_text(area->rule_y) +
                                          "L" + number_text(area->rule_x1) + " " + number_text(area->rule_y));
            append_svg_attr(out, "fill", "none");
            append_svg_attr(out, "stroke", colour);
            append_svg_attr(out, "stroke-width", number_text(area->rule_weight));
            append_svg_attr(out, "data-ovra-locked", "true");
            out += "/>\n";
        }
        const std::uint64_t end = std::min<std::uint64_t>(area->first_footnote + area->footnote_count,
                                                          story.footnotes.size());
        for (std::uint64_t i = area->first_footnote; i < end; ++i) {
            const FootnoteLayout& note = story.footnotes[i];
            if (note.area != area->id) continue;
            if (in_master && note.lines.empty()) continue;
            // The lines index the footnote's contexts as runs.
            std::vector<StoryRun> runs(note.contexts.size());
            for (std::size_t k = 0; k < runs.size(); ++k) runs[k].attrs = note.contexts[k].attrs;
            const AreaTextSource source{note.text, runs, note.lines, defaults};
            const ResolvedTextAttrs& base = area_base_attrs(source);
            const std::string id = story.story_self + ":" + std::to_string(note.index);
            out += indent + "  <text";
            append_svg_attr(out, "class", "ovra-idml-footnote");
            append_svg_attr(out, "data-idml-footnote", std::to_string(note.index));
            append_svg_attr(out, "data-idml-story", story.story_self);
            append_svg_attr(out, "data-ovra-nid", in_master ? master_aux_id(id, master_context_page) + ":footnote"
                                                            : "idmlaux:footnote:" + id);
            append_svg_attr(out, "x", number_text(note.x));
            append_svg_attr(out, "y", number_text(note.y));
            if (!in_master) {
                append_svg_attr(out, "data-ovra-area", number_text(note.width) + "," + number_text(note.height));
                append_svg_attr(out, "data-ovra-inset", "0");
                append_svg_attr(out, "data-ovra-tabs", "36");
            }
            append_area_text_style(out, source, base, false);
            if (!in_master) append_svg_text_attr(out, "data-ovra-text", note.text);
            out += '>';
            out += area_text_lines(source, base, measure, stats_);
            out += "</text>\n";
        }
    }
    out += indent + "</g>\n";
}

}  // namespace idml::proxy
