// The boxes of paragraph rules, borders and shading, judged per group of lines that one
// paragraph shows in one cell: the rule above where the paragraph starts, the rule below where it
// ends, border and shading in every group.

#include <algorithm>

#include "text/layout/story_layout.h"

namespace idml::proxy {

namespace {

bool decorated(const ResolvedParaAttrs& p) {
    return p.rule_above.on || p.rule_below.on || p.border.on || p.shading_on;
}

struct Edges {
    double left = 0;
    double right = 0;
};

// "TextWidth" keeps to the indented text; any other width spans the column.
Edges edges_for(const std::string& width, const Edges& text, const Edges& column) {
    return width == "TextWidth" ? text : column;
}

struct Box {
    double left = 0, top = 0, width = 0, height = 0;
};

Box offset_box(const Edges& e, double top, double bottom, double left_offset, double right_offset,
               double top_offset, double bottom_offset) {
    Box b;
    b.left = e.left - left_offset;
    b.top = top - top_offset;
    b.width = std::max(e.right + right_offset - b.left, 0.0);
    b.height = std::max(bottom + bottom_offset - b.top, 0.0);
    return b;
}

}  // namespace

void StoryLayout::collect_decorations() {
    decorations.clear();
    if (std::none_of(paragraphs.begin(), paragraphs.end(), decorated)) return;
    const std::vector<std::uint64_t>& starts =
        run_paragraph_starts.size() == paragraphs.size() ? run_paragraph_starts : paragraph_starts;
    auto paragraph_of = [&](std::uint64_t offset) -> std::uint64_t {
        const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
        return after == starts.begin() ? 0 : static_cast<std::uint64_t>(after - starts.begin() - 1);
    };

    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::vector<LayoutLine>& lines = frames[f].lines;
        std::size_t b = 0;
        while (b < lines.size()) {
            const std::uint64_t p = paragraph_of(lines[b].start);
            const std::int32_t c = lines[b].cell;
            std::size_t i = b;
            while (i + 1 < lines.size() && lines[i + 1].cell == c &&
                   paragraph_of(lines[i + 1].start) == p)
                ++i;
            const std::size_t next = i + 1;
            if (p >= paragraphs.size() || c < 0 || static_cast<std::size_t>(c) >= cells.size() ||
                !decorated(paragraphs[p])) {
                b = next;
                continue;
            }
            const ResolvedParaAttrs& para = paragraphs[p];
            const LayoutCell& cell = cells[static_cast<std::size_t>(c)];

            // Drop-cap lines are passed over; the scans stop at the group's ends.
            std::size_t first = b;
            while (first < i && lines[first].drop_cap_size > 0) ++first;
            std::size_t last = i;
            while (last > b && lines[last].drop_cap_size > 0) --last;
            const LayoutLine& top_line = lines[first];
            const LayoutLine& bottom_line = lines[last];

            const Edges text{cell.x + para.left_indent, cell.x + cell.width - para.right_indent};
            const Edges column{cell.x, cell.x + cell.width};
            const std::uint64_t start = p < starts.size() ? starts[p] : 0;
            const bool starts_here = start >= lines[b].start;
            const bool ends_here = p + 1 >= paragraphs.size() || p + 1 >= starts.size() ||
                                   lines[i].end + 1 >= starts[p + 1];

            ParagraphDecoration d;
            d.paragraph = p;
            d.frame = static_cast<std::uint32_t>(f);
            d.cell = c;
            if (para.rule_above.on && starts_here) {
                const ParagraphRule& r = para.rule_above;
                const Edges e = edges_for(r.width, text, column);
                d.has_rule_above = true;
                d.rule_above_left = e.left + r.left_indent;
                d.rule_above_right = e.right - r.right_indent;
                d.rule_above_y = top_line.baseline - r.offset;
                if (r.keep_in_frame && first == 0)
                    d.rule_above_y = std::max(d.rule_above_y, cell.y + r.line_weight * 0.5);
            }
            if (para.rule_below.on && ends_here) {
                const ParagraphRule& r = para.rule_below;
                const Edges e = edges_for(r.width, text, column);
                d.has_rule_below = true;
                d.rule_below_left = e.left + r.left_indent;
                d.rule_below_right = e.right - r.right_indent;
                d.rule_below_y = bottom_line.baseline + r.offset;
            }
            const double top = top_line.baseline - 0.8 * top_line.size;
            const double bottom = bottom_line.baseline - 0.8 * bottom_line.size + bottom_line.height;
            if (para.border.on) {
                const auto& o = para.border.offsets;  // left, right, top, bottom
                const Box box = offset_box(edges_for(para.border.width, text, column), top, bottom,
                                           o[0], o[1], o[2], o[3]);
                d.has_border = true;
                d.border_left = box.left;
                d.border_top = box.top;
                d.border_width = box.width;
                d.border_height = box.height;
            }
            if (para.shading_on) {
                const Box box = offset_box(edges_for(para.shading_width, text, column), top,
                                           bottom, para.shading_left_offset,
                                           para.shading_right_offset, para.shading_top_offset,
                                           para.shading_bottom_offset);
                d.has_shading = true;
                d.shading_left = box.left;
                d.shading_top = box.top;
                d.shading_width = box.width;
                d.shading_height = box.height;
            }
            if (d.has_rule_above || d.has_rule_below || d.has_border || d.has_shading)
                decorations.push_back(d);
            b = next;
        }
    }
}

}  // namespace idml::proxy
