#include "text/layout/cell_recording.h"

#include <algorithm>
#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/model/text_frame_options.h"
#include "text/layout/frame_caches.h"
#include "text/story/decoration_paints.h"
#include "text/story/frame_option_codes.h"
#include "text/story/line_finishing.h"
#include "text/story/paragraph_starts.h"

namespace idml::proxy {

namespace {

// A span without text takes the new range as it is; an empty span takes a non-empty range, or
// only moves its end; a span with text widens to the union of non-empty ranges.
void merge_span(CellLines& lines, std::uint64_t start, std::uint64_t end) {
    if (!lines.has_text) {
        lines.has_text = true;
        lines.start = start;
        lines.end = end;
        return;
    }
    if (lines.start == lines.end) {
        if (start < end) {
            lines.start = start;
            lines.end = end;
        } else {
            lines.start = lines.end = std::max(lines.end, start);
        }
        return;
    }
    if (start < end) {
        lines.start = std::min(lines.start, start);
        lines.end = std::max(lines.end, end);
    }
}

bool only_placeholder(const svgscene::AreaReflow& reflow) {
    return reflow.placeholder || reflow.lines.empty();
}

TabSegment story_tab(const svgscene::TabSegment& tab, std::uint64_t base) {
    TabSegment out;
    out.x = tab.x;
    out.anchor = tab.anchor;
    out.start = tab.start + base;
    out.end = tab.end + base;
    out.leader = tab.leader;
    out.leader_start = tab.leader_from;
    out.leader_end = tab.leader_to;
    return out;
}

// A line whose style runs all resolve to the attributes of its first run.
bool uniform_runs(const StoryLayout& layout, const LayoutLine& line) {
    if (line.style_runs.empty()) return true;
    const std::uint64_t first = line.style_runs.front().run;
    if (first >= layout.runs.size()) return false;
    for (const RunRange& piece : line.style_runs) {
        if (piece.run == first) continue;
        if (piece.run >= layout.runs.size()) return false;
        if (!layout.runs[piece.run].attrs.same_appearance(layout.runs[first].attrs)) return false;
    }
    return true;
}

// The paragraph of the run that holds a story offset.
std::uint64_t paragraph_of(const StoryLayout& layout, std::uint64_t offset) {
    if (layout.runs.empty()) return 0;
    const std::size_t run =
        std::min(index_at_or_before(layout.run_starts, offset), layout.runs.size() - 1);
    return layout.runs[run].paragraph;
}

void record_cell_lines(StoryLayout& layout, LineFinisher& finisher, const RecordedArea& recorded,
                       CellLines& lines, CellContribution& contribution, double& residual,
                       LastLineMark& mark) {
    const svgscene::AreaRunsReflow::AreaResult& area = *recorded.area;
    const svgscene::AreaReflow& reflow = area.reflow;
    const std::uint64_t start = recorded.base + area.start;
    // Line, tab and item offsets are relative to the area's start. An area that kept all its
    // text reports the text's size as its overflow offset.
    const std::uint64_t composed = std::min<std::uint64_t>(
        std::min<std::uint64_t>(area.available, reflow.overflow_offset), recorded.available);
    const std::uint64_t end = start + (recorded.is_last ? recorded.available : composed);
    merge_span(lines, start, end);
    contribution.cell = recorded.cell;
    contribution.start = start;
    contribution.end = end;
    contribution.first_line = lines.lines.size();
    if (recorded.available == 0 || only_placeholder(reflow)) return;

    const LayoutCell& cell = layout.cells[recorded.cell];
    const std::size_t before = lines.lines.size();
    lines.lines.reserve(before + reflow.lines.size());
    for (const svgscene::AreaTspan& composed_line : reflow.lines) {
        LayoutLine line;
        line.cell = static_cast<std::int32_t>(recorded.cell);
        line.frame = cell.frame;
        line.column = cell.column;
        line.x = composed_line.x;
        line.baseline = composed_line.y;
        line.anchor = composed_line.text_anchor;
        line.marker_anchor = composed_line.marker_anchor;
        line.text = composed_line.text;
        line.start = start + composed_line.text_start;
        line.end = start + std::max(composed_line.next_start, composed_line.text_start);
        line.size = composed_line.line_font_size;
        line.height = composed_line.line_height;
        line.word_space_adjust = composed_line.word_spacing_extra;
        line.letter_space_adjust = composed_line.letter_spacing_extra;
        line.glyph_scale = composed_line.glyph_scale;
        line.remaining_slack = composed_line.justify_remainder;
        line.follows_marker = !composed_line.marker_text.empty();
        line.extra_per_space = composed_line.word_spacing_extra;
        for (const svgscene::TabSegment& tab : composed_line.tab_segments)
            line.tab_segments.push_back(story_tab(tab, start));
        const std::size_t first_item = line.items.size();
        copy_inline_items(line, composed_line, start, layout.run_starts);
        for (std::size_t i = first_item; i < line.items.size(); ++i) {
            const std::int32_t kind = line.items[i].kind;
            if (kind == 0) ++layout.items_kind0;
            if (kind == 1) ++layout.items_kind1;
            if (kind == 2) ++layout.items_kind2;
        }
        if (composed_line.drop_cap > 0) {
            line.drop_cap_size = composed_line.font_size > 0 ? composed_line.font_size : 0;
            line.drop_cap_lines = composed_line.drop_cap;
        }
        line_ranges(line, composed_line, layout.run_starts);
        if (line.hyphenated) ++layout.hyphenated_lines;
        const bool justified =
            line.word_space_adjust != 0 || line.letter_space_adjust != 0 || line.glyph_scale != 1;
        if (justified) {
            ++layout.justified_lines;
            residual = std::max(residual, std::fabs(line.remaining_slack));
        }
        if (line.drop_cap_size > 0) ++layout.drop_cap_lines;
        const std::uint64_t paragraph = paragraph_of(layout, line.start);
        attach_list_marker(line, composed_line, layout.paragraphs, paragraph);
        finisher.finish(line, paragraph);
        line.uniform = uniform_runs(layout, line);
        lines.lines.push_back(std::move(line));
    }
    contribution.line_count = lines.lines.size() - before;
    if (!lines.lines.empty() && contribution.line_count > 0) {
        mark.set = true;
        mark.cell = recorded.cell;
        mark.bottom = line_bottom(lines.lines.back());
    }
}

}  // namespace

double line_bottom(const LayoutLine& line) {
    return line.baseline - 0.8 * std::max(line.size, 0.0) + line.height;
}

void record_cell(StoryLayout& layout, LineFinisher& finisher, const RecordedArea& recorded,
                 CellLines& lines, std::vector<CellContribution>& contributions,
                 LastLineMark& mark) {
    const StoryCounters before = counters(layout);
    const double residual_before = layout.justification_residual;
    layout.justification_residual = 0;
    CellContribution contribution;
    double residual = 0;
    record_cell_lines(layout, finisher, recorded, lines, contribution, residual, mark);
    contribution.counters = counters(layout).minus(before);
    contribution.counters.justification_residual = residual;
    layout.justification_residual = std::max(residual, residual_before);
    contributions.push_back(std::move(contribution));
}

FrameLayout build_frame_layout(StoryLayout& layout, const FrameRecordInputs& inputs,
                               std::uint64_t frame_index, bool full) {
    FrameLayout frame;
    const TextFrameModel& handle = (*inputs.frames)[frame_index];
    frame.frame_ref = {handle.part, handle.node_id};
    frame.frame_self = handle.attr("Self");
    const auto link = [&](const char* name) {
        std::string self = handle.attr(name);
        return self == "n" ? std::string() : self;
    };
    frame.next_self = link("NextTextFrame");
    frame.previous_self = link("PreviousTextFrame");
    const MatrixAttr transform = handle.item_transform();
    frame.transform = transform.matrix;  // the identity when absent or malformed
    const TextFrameOptions options = cached_frame_options(*inputs.document, frame.frame_ref);
    const Rect bounds = cached_path_bounds(*inputs.document, frame.frame_ref);
    frame.content = options.inset_rect(bounds);

    std::vector<std::uint64_t> cells;
    for (std::uint64_t c = 0; c < layout.cells.size(); ++c)
        if (layout.cells[c].frame == static_cast<std::int32_t>(frame_index)) cells.push_back(c);
    bool any_tab = false;
    for (const std::uint64_t c : cells) {
        const LayoutCell& cell = layout.cells[c];
        frame.cell_rects.push_back({cell.x, cell.y, cell.width, cell.height});
        frame.cell_flags.push_back(c < layout.cell_flags.size() ? layout.cell_flags[c] : 1);
        if (!inputs.cell_attrs || c >= inputs.cell_attrs->size()) continue;
        const svgscene::AreaAttrs& attrs = (*inputs.cell_attrs)[c];
        if (!frame.baseline_grid.enabled && attrs.has_baseline_grid && attrs.grid_increment > 0) {
            frame.baseline_grid.enabled = true;
            frame.baseline_grid.origin = attrs.grid_start;
            frame.baseline_grid.increment = attrs.grid_increment;
        }
    }
    if (!any_tab) frame.cell_tabs.clear();

    frame.vertical_justification =
        inputs.force_top ? std::string("top") : vertical_align_word(options.vertical_justification);
    frame.columns = options.columns(bounds, layout.vertical_chain);
    if (inputs.right_to_left && !layout.vertical_chain)
        std::reverse(frame.columns.begin(), frame.columns.end());
    const std::string& first = options.first_baseline_offset;
    frame.first_baseline = first.empty() || first == "AscentOffset" ? "ascent"
                           : first == "CapHeight"                   ? "cap"
                           : first == "LeadingOffset"               ? "leading"
                           : first == "EmboxHeight"                 ? "embox"
                           : first == "XHeight"                     ? "xheight"
                           : first == "FixedHeight"                 ? "fixed"
                                                                    : "";
    frame.first_baseline_min = options.minimum_first_baseline_offset;
    frame.vertical_threshold = options.vertical_threshold;
    // Balanced or flexible-width columns reshape the frame after composing. Counted for the
    // layout's own frames only: a streamed chunk's copy of a frame would count it twice.
    if (full && (options.vertical_balance_columns || options.use_flexible_column_width))
        ++layout.frames_flagged;

    if (options.column_rule_override) {
        frame.column_rule = column_rule_attrs(*inputs.document, options);
        if (frame.column_rule.paint != "none" && frame.column_rule.width > 0) {
            for (const auto& [centre, width] :
                 options.column_gutters(bounds, layout.vertical_chain)) {
                (void)width;
                const double p = centre + options.column_rule_offset;
                ColumnRuleSegment segment;
                if (!layout.vertical_chain) {
                    segment.x0 = segment.x1 = p;
                    segment.y0 = bounds.y + options.column_rule_top_inset;
                    segment.y1 = bounds.y + bounds.height - options.column_rule_bottom_inset;
                    if (!(segment.y0 < segment.y1)) continue;
                } else {
                    segment.horizontal = true;
                    segment.y0 = segment.y1 = p;
                    segment.x0 = bounds.x + options.column_rule_top_inset;
                    segment.x1 = bounds.x + bounds.width - options.column_rule_bottom_inset;
                    if (!(segment.x0 < segment.x1)) continue;
                }
                frame.column_rule_segments.push_back(segment);
            }
            if (full) layout.column_rules += frame.column_rule_segments.size();
        }
    }

    frame.is_last = frame_index + 1 == inputs.frames->size();
    frame.shows_overset = frame.is_last && layout.overset;

    std::size_t total = 0;
    for (const std::uint64_t c : cells) total += (*inputs.cell_lines)[c].lines.size();
    frame.lines.reserve(total);
    bool any_text = false;
    std::uint64_t largest_end = 0;
    for (const std::uint64_t c : cells) {
        CellLines& lines = (*inputs.cell_lines)[c];
        if (full && c < layout.cell_first_line.size())
            layout.cell_first_line[c] = frame.lines.size();
        if (lines.has_text) {
            if (!any_text) frame.text_start = lines.start;
            any_text = true;
            largest_end = std::max(largest_end, lines.end);
        }
        if (full) {
            std::move(lines.lines.begin(), lines.lines.end(), std::back_inserter(frame.lines));
            lines.lines.clear();
        } else {
            frame.lines.insert(frame.lines.end(), lines.lines.begin(), lines.lines.end());
        }
    }
    if (any_text && largest_end >= frame.text_start && frame.text_start <= layout.text.size())
        frame.frame_text = layout.text.substr(
            frame.text_start,
            std::min<std::uint64_t>(largest_end, layout.text.size()) - frame.text_start);
    return frame;
}

}  // namespace idml::proxy
