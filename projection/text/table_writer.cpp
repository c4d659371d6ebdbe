// The table writer: each chunk of a composed table as one locked group in the frame that shows
// it (fills, diagonals behind, cell graphics and texts, rules, diagonals in front, nested tables,
// overset markers), with the attributes through which the canvas, the text session and the
// write-back find the table, the cell and the story again.

#include <algorithm>
#include <cmath>

#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "projection/spreads/master_application.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/text/area_text_lines.h"
#include "projection/text/line_helpers.h"
#include "projection/text/table_paint.h"
#include "text/layout/story_layout.h"

namespace idml::proxy {

namespace {

void append_repeated(std::string& tag, const TableCellLayout& cell) {
    if (cell.repeated) append_svg_attr(tag, "data-ovra-repeated", "true");
}

std::string cell_list(const TableLayout& table, std::size_t first, std::size_t end) {
    std::string list;
    for (std::size_t i = first; i < end; ++i) {
        const TableCellLayout& c = table.cells[i];
        if (i > first) list += ';';
        list += c.self;
        for (const std::int32_t v : {c.row, c.column, c.row_span, c.column_span})
            list += ' ' + std::to_string(v);
        for (const double v : {c.x, c.y, c.width, c.height}) list += ' ' + number_text(v);
    }
    return list;
}

// The side of an overset marker in a cell, and its margin from the cell's corner; false when
// the cell is too small to show one.
bool marker_size(const TableCellLayout& cell, double& s, double& m) {
    s = std::min(std::min(cell.width, cell.height) / 3, 4.0);
    if (!(s > 0.2)) return false;
    m = std::min(s * 0.25, 1.0);
    return true;
}

}  // namespace

void ProxyProjector::project_frame_tables(const FrameLayout& frame, const StoryLayout& story,
                                          DocModel& model, const Mat2x3& matrix,
                                          const std::string& indent, std::string& out) {
    // A chunk belongs to the frame whose Self its frame index names, in table and chunk order.
    for (const TableLayout& table : story.tables) {
        if (!table.reason.empty()) continue;
        for (std::size_t k = 0; k < table.chunks.size(); ++k) {
            const std::int32_t f = table.chunks[k].frame;
            if (f < 0 || static_cast<std::size_t>(f) >= story.frames.size() ||
                story.frames[static_cast<std::size_t>(f)].frame_self != frame.frame_self)
                continue;
            project_table_portion(table, k, story, model, matrix, indent, out);
        }
    }
}

void ProxyProjector::project_table_portion(const TableLayout& table, std::size_t portion,
                                           const StoryLayout& story, DocModel& model,
                                           const Mat2x3& matrix, const std::string& indent,
                                           std::string& out) {
    if (portion >= table.chunks.size()) return;
    const TableChunk& chunk = table.chunks[portion];
    const std::string suffix = portion ? ":p" + std::to_string(portion) : std::string();
    const std::size_t first = std::min<std::size_t>(table.cells.size(), chunk.cells_begin);
    const std::size_t end = std::max(first, std::min<std::size_t>(table.cells.size(), chunk.cells_end));
    const bool in_master = !master_context_page.empty();

    out += indent + "<g";
    append_svg_attr(out, "class", "ovra-idml-table");
    append_svg_attr(out, in_master ? "data-idml-master-table" : "data-idml-table", table.table_self);
    append_svg_attr(out, "data-idml-story", story.story_self);
    append_svg_attr(out, "data-ovra-nid",
                    in_master ? master_aux_id(table.table_self, master_context_page) + ":table" + suffix
                              : "idmlaux:table:" + table.table_self + suffix);
    append_svg_attr(out, "data-ovra-locked", "true");
    append_svg_attr(out, "transform", svg_matrix_text(matrix));
    if (table.overset) append_svg_attr(out, "data-idml-table-partial-overset", "true");
    if (portion) append_svg_attr(out, "data-ovra-continued", "true");
    if (table.right_to_left) append_svg_attr(out, "data-ovra-table-rtl", "true");
    if (!table.cells.empty()) append_svg_attr(out, "data-ovra-cells", cell_list(table, first, end));
    out += ">\n";

    for (std::size_t i = first; i < end; ++i) {
        const TableCellLayout& cell = table.cells[i];
        ++stats_.cells;
        stats_.nested += cell.nested_table_count;
        std::string colour;
        if (!table_paint_colour(model, cell.fill_color, cell.fill_tint, colour)) continue;
        out += indent + "  <rect";
        append_svg_attr(out, "data-idml-cell", cell.self);
        append_repeated(out, cell);
        append_svg_attr(out, "x", number_text(cell.x));
        append_svg_attr(out, "y", number_text(cell.y));
        append_svg_attr(out, "width", number_text(cell.width));
        append_svg_attr(out, "height", number_text(cell.height));
        append_svg_attr(out, "fill", colour);
        out += "/>\n";
    }
    project_cell_diagonals(table, first, end, model, indent, false, out);

    const svgscene::AreaMeasureFn measure = area_measure();
    for (std::size_t i = first; i < end; ++i) {
        const TableCellLayout& cell = table.cells[i];
        for (const TableCellGraphic& g : cell.graphics) {
            const PageItemModel item(&model, g.part, g.node);
            if (!item.resolves()) continue;
            out += indent + "  <g";
            append_svg_attr(out, "class", "ovra-idml-cell-graphic");
            append_svg_attr(out, "data-idml-cell", cell.self);
            append_svg_attr(out, "data-idml-story", story.story_self);
            append_repeated(out, cell);
            append_svg_attr(out, "transform", "translate(" + number_text(g.origin_x - g.x) + "," +
                                                  number_text(g.origin_y - g.y) + ")");
            out += ">\n";
            project_page_item(model, item, indent + "    ", out);
            out += indent + "  </g>\n";
        }
        // NaN counts as rotated: only an upright cell of plain text is edited in place.
        const bool rotated = !(cell.rotation == 0);
        const bool editable = !in_master && !cell.graphic_cell && cell.nested_table_count == 0 &&
                              !rotated && !cell.repeated;
        if (!editable && cell.lines.empty()) continue;

        std::string clip_id;
        if (cell.clip) {
            // A repeated copy stands elsewhere in a later frame: it gets a clip of its own,
            // since the first occurrence's rectangle would hide it.
            clip_id = "ovra-cellclip-" + cell.self + (cell.repeated ? suffix : std::string());
            if (!has_clip_def(clip_id)) {
                clip_defs.push_back(
                    {clip_id, rect_clip_path_markup(clip_id, {cell.x, cell.y, cell.width, cell.height}, "")});
            }
            out += indent + "  <g";
            append_svg_attr(out, "clip-path", "url(#" + clip_id + ")");
            out += ">\n";
        }

        const AreaTextSource area{cell.text, cell.runs, cell.lines, cell.attrs};
        const ResolvedTextAttrs& base = area_base_attrs(area);
        out += indent + "  <text";
        append_svg_attr(out, "data-idml-cell", cell.self);
        append_svg_attr(out, "data-idml-story", story.story_self);
        append_svg_attr(out, "data-ovra-nid",
                        (in_master ? master_aux_id(cell.self, master_context_page) + ":cell"
                                   : "idmlaux:tablecell:" + cell.self) +
                            (cell.repeated ? suffix : std::string()));
        append_repeated(out, cell);
        if (rotated) {
            const double cx = cell.content_x + cell.content_width / 2;
            const double cy = cell.content_y + cell.content_height / 2;
            append_svg_attr(out, "transform",
                            "translate(" + number_text(cx) + " " + number_text(cy) + ") rotate(" +
                                number_text(-cell.rotation) + ") translate(" +
                                number_text(-cell.rotated_width / 2) + " " +
                                number_text(-cell.rotated_height / 2) + ")");
        }
        append_svg_attr(out, "x", number_text(rotated ? cell.rotated_x : cell.content_x));
        append_svg_attr(out, "y", number_text(rotated ? cell.rotated_y : cell.content_y));
        if (editable) {
            append_svg_attr(out, "data-ovra-area",
                            number_text(cell.content_width) + "," + number_text(cell.content_height));
            append_svg_attr(out, "data-ovra-inset", "0");
            append_svg_attr(out, "data-ovra-tabs", "36");
            append_first_baseline_attrs(out, cell.first_baseline, cell.min_first_baseline);
            if (!cell.valign.empty() && cell.valign != "top")
                append_svg_attr(out, "data-ovra-valign", cell.valign);
        }
        append_area_text_style(out, area, base, true);
        if (editable) append_svg_text_attr(out, "data-ovra-text", cell.text);
        out += '>';
        out += area_text_lines(area, base, measure, stats_);
        out += "</text>\n";
        if (cell.clip) out += indent + "  </g>\n";
        if (!cell.lines.empty()) ++stats_.cell_texts;
    }

    stats_.rules += static_cast<std::int32_t>(project_table_rules(table, chunk, model, indent, out));
    project_cell_diagonals(table, first, end, model, indent, true, out);

    std::vector<std::string> undrawn(end - first);
    for (std::size_t i = first; i < end; ++i) {
        for (const TableLayout& nested : table.cells[i].nested_tables) {
            if (nested.chunks.empty()) {
                if (nested.overset) {
                    ++stats_.table_overset;
                    if (nested.overset_before) ++stats_.exhausted;
                } else {
                    ++stats_.unplaced;
                }
                std::string& list = undrawn[i - first];
                if (!list.empty()) list += ' ';
                list += nested.table_self;
            } else if (!nested.reason.empty()) {
                ++stats_.unplaced;
            } else {
                // Only a nested table's first chunk is ever drawn.
                project_table_portion(nested, 0, story, model, matrix, indent + "  ", out);
            }
        }
    }

    for (std::size_t i = first; i < end; ++i) {
        const TableCellLayout& cell = table.cells[i];
        double s = 0, m = 0;
        if (!cell.overset || !marker_size(cell, s, m)) continue;
        out += indent + "  <rect";
        append_svg_attr(out, "class", "ovra-idml-cell-overset");
        append_svg_attr(out, "data-idml-cell", cell.self);
        append_repeated(out, cell);
        append_svg_attr(out, "x", number_text(cell.x + cell.width - s - m));
        append_svg_attr(out, "y", number_text(cell.y + cell.height - s - m));
        append_svg_attr(out, "width", number_text(s));
        append_svg_attr(out, "height", number_text(s));
        append_svg_attr(out, "rx", number_text(s / 2));
        append_svg_attr(out, "ry", number_text(s / 2));
        append_svg_attr(out, "fill", "#d60000");
        append_svg_attr(out, "data-ovra-screen-only", "1");
        append_svg_attr(out, "data-ovra-locked", "true");
        out += "/>\n";
        ++stats_.cells_overset;
    }

    for (std::size_t i = first; i < end; ++i) {
        const TableCellLayout& cell = table.cells[i];
        double s = 0, m = 0;
        if (undrawn[i - first].empty() || !marker_size(cell, s, m)) continue;
        double mx = cell.x + cell.width - s - m;
        if (cell.overset) mx -= m + s;  // beside the text overset marker
        const double my = cell.y + cell.height - s - m;
        out += indent + "  <g";
        append_svg_attr(out, "class", "ovra-idml-cell-overset-nested");
        append_svg_attr(out, "data-idml-cell", cell.self);
        append_svg_attr(out, "data-idml-overset-nested", undrawn[i - first]);
        append_repeated(out, cell);
        append_svg_attr(out, "data-ovra-screen-only", "1");
        append_svg_attr(out, "data-ovra-locked", "true");
        out += ">\n" + indent + "    <rect";
        append_svg_attr(out, "x", number_text(mx));
        append_svg_attr(out, "y", number_text(my));
        append_svg_attr(out, "width", number_text(s));
        append_svg_attr(out, "height", number_text(s));
        append_svg_attr(out, "fill", "#ffffff");
        append_svg_attr(out, "stroke", "#d60000");
        append_svg_attr(out, "stroke-width", "0.25");
        out += "/>\n" + indent + "    <path";
        append_svg_attr(out, "d", "M" + number_text(mx) + " " + number_text(my + s / 2) + "H" +
                                      number_text(mx + s) + "M" + number_text(mx + s / 2) + " " +
                                      number_text(my) + "V" + number_text(my + s));
        append_svg_attr(out, "fill", "none");
        append_svg_attr(out, "stroke", "#d60000");
        append_svg_attr(out, "stroke-width", "0.25");
        out += "/>\n" + indent + "  </g>\n";
        ++stats_.nested_overset_marks;
    }

    out += indent + "</g>\n";
    ++stats_.tables;
    if (table.overset) ++stats_.table_overset;
}

}  // namespace idml::proxy
