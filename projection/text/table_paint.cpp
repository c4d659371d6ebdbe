#include "projection/text/table_paint.h"

#include <algorithm>

#include "idml/resources/swatch_colour.h"
#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/items/stroke_writer.h"

namespace idml::proxy {

namespace {

struct StrokeLook {
    std::string dash;
    bool round_cap = false;
};

StrokeLook stroke_look(DocModel& model, const CellStroke& stroke) {
    ResolvedStroke resolved;
    resolved.weight = stroke.weight;
    read_stroke_style(model, stroke.type, "", resolved);
    return {stroke_dasharray_text(resolved), resolved.dotted};
}

void append_point(std::string& d, const char* command, double x, double y) {
    d += command;
    d += number_text(x);
    d += ' ';
    d += number_text(y);
}

std::size_t write_paths(const StrokeMap& map, const std::string& indent, const char* cls,
                        std::string& out) {
    for (const auto& [key, d] : map) {
        out += indent;
        out += "  <path";
        if (cls) append_svg_attr(out, "class", cls);
        append_svg_attr(out, "d", d);
        append_svg_attr(out, "fill", "none");
        append_svg_attr(out, "stroke", key.color);
        append_svg_attr(out, "stroke-width", number_text(key.weight));
        if (!key.dash.empty()) append_svg_attr(out, "stroke-dasharray", key.dash);
        if (key.round_cap) append_svg_attr(out, "stroke-linecap", "round");
        out += "/>\n";
    }
    return map.size();
}

void add_path(StrokeMap& map, const StrokePathKey& key, const std::string& d) {
    std::string& path = map[key];
    if (!path.empty()) path += ' ';
    path += d;
}

}  // namespace

bool table_paint_colour(DocModel& model, const std::string& swatch, double tint,
                        std::string& colour) {
    if (swatch.empty()) return false;
    std::string hex;
    bool none = false;
    if (!swatch_rgb_full(model, swatch, hex, none) || none || hex.empty()) return false;
    colour = tinted_hex(hex, tint);
    return true;
}

void add_stroke_segment(StrokeMap& map, const std::string& colour, double weight,
                        const std::string& dash, bool round_cap, double x1, double y1, double x2,
                        double y2) {
    std::string d;
    append_point(d, "M", x1, y1);
    append_point(d, "L", x2, y2);
    add_path(map, {colour, weight, dash, round_cap}, d);
}

std::size_t write_stroke_paths(const StrokeMap& map, const std::string& indent, std::string& out) {
    return write_paths(map, indent, nullptr, out);
}

std::size_t write_diagonal_paths(const StrokeMap& map, const std::string& indent,
                                 std::string& out) {
    return write_paths(map, indent, "ovra-idml-table-diagonal", out);
}

std::size_t project_table_rules(const TableLayout& table, const TableChunk& chunk, DocModel& model,
                                const std::string& indent, std::string& out) {
    StrokeMap gaps, under, over;
    const bool columns_on_top = table.stroke_order == "ColumnOnTop";
    const std::size_t count = table.strokes.size();
    const auto columns = static_cast<std::int64_t>(table.column_widths.size());
    const auto rows = static_cast<std::int64_t>(table.row_heights.size());
    const std::size_t end = std::min<std::size_t>(count, chunk.strokes_end);
    for (std::size_t i = std::min<std::size_t>(count, chunk.strokes_begin); i < end; ++i) {
        const TableStrokeSegment& seg = table.strokes[i];
        std::string colour;
        if (!table_paint_colour(model, seg.stroke.color, seg.stroke.tint, colour)) continue;
        const StrokeLook look = stroke_look(model, seg.stroke);
        const bool is_over = seg.row_edge != columns_on_top;
        double x1 = seg.x1, y1 = seg.y1, x2 = seg.x2, y2 = seg.y2;
        if (!is_over) {
            // An under stroke stops half its weight short of a crossing edge, so that the over
            // stroke's join stays clean; the table's outer edges keep their full length.
            const double h = seg.stroke.weight / 2;
            const bool not_first = seg.first > 0;
            const bool not_last = static_cast<std::int64_t>(seg.last) + 1 <
                                  (seg.row_edge ? columns : rows);
            double a1 = x1, b1 = y1, a2 = x2, b2 = y2;
            if (seg.row_edge) {
                const bool move_start = table.right_to_left ? not_last : not_first;
                const bool move_end = table.right_to_left ? not_first : not_last;
                if (move_start) a1 += h;
                if (move_end) a2 -= h;
                if (a1 <= a2) x1 = a1, x2 = a2;
            } else {
                if (not_first) b1 += h;
                if (not_last) b2 -= h;
                if (b1 <= b2) y1 = b1, y2 = b2;
            }
        }
        std::string gap;
        if (!look.dash.empty() && seg.stroke.has_visible_gap() &&
            table_paint_colour(model, seg.stroke.gap_color, seg.stroke.gap_tint, gap))
            add_stroke_segment(gaps, gap, seg.stroke.weight, "", false, x1, y1, x2, y2);
        add_stroke_segment(is_over ? over : under, colour, seg.stroke.weight, look.dash,
                           look.round_cap, x1, y1, x2, y2);
    }
    return write_stroke_paths(gaps, indent, out) + write_stroke_paths(under, indent, out) +
           write_stroke_paths(over, indent, out);
}

void project_cell_diagonals(const TableLayout& table, std::size_t first, std::size_t end,
                            DocModel& model, const std::string& indent, bool in_front,
                            std::string& out) {
    StrokeMap gaps, main;
    end = std::min(end, table.cells.size());
    for (std::size_t i = first; i < end; ++i) {
        const TableCellLayout& cell = table.cells[i];
        if (!cell.top_left_diagonal && !cell.top_right_diagonal) continue;
        if (!cell.diagonal.is_visible() || cell.diagonal_in_front != in_front) continue;
        std::string colour;
        if (!table_paint_colour(model, cell.diagonal.color, cell.diagonal.tint, colour)) continue;
        const StrokeLook look = stroke_look(model, cell.diagonal);
        double l_weight = cell.left_edge.weight, r_weight = cell.right_edge.weight;
        if (table.right_to_left) std::swap(l_weight, r_weight);
        double left = cell.x + l_weight / 2;
        double right = cell.x + cell.width - r_weight / 2;
        const double top = cell.y + cell.top_edge.weight / 2;
        const double bottom = cell.y + cell.height - cell.bottom_edge.weight / 2;
        if (!(right > left) || !(bottom > top)) continue;
        // A right-to-left cell draws each diagonal from the mirrored corner.
        if (table.right_to_left) std::swap(left, right);
        std::string d;
        if (cell.top_left_diagonal) {
            append_point(d, "M", left, top);
            append_point(d, "L", right, bottom);
        }
        if (cell.top_right_diagonal) {
            if (!d.empty()) d += ' ';
            append_point(d, "M", right, top);
            append_point(d, "L", left, bottom);
        }
        std::string gap;
        if (!look.dash.empty() && cell.diagonal.has_visible_gap() &&
            table_paint_colour(model, cell.diagonal.gap_color, cell.diagonal.gap_tint, gap))
            add_path(gaps, {gap, cell.diagonal.weight, "", false}, d);
        add_path(main, {colour, cell.diagonal.weight, look.dash, look.round_cap}, d);
    }
    write_diagonal_paths(gaps, indent, out);
    write_diagonal_paths(main, indent, out);
}

}  // namespace idml::proxy
