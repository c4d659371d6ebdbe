#include "idml/model/table_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "idml/model/doc_model.h"
#include "svgscene/core/number_text.h"

namespace idml {

namespace {

bool element_named(const svgscene::Node& n, std::string_view name) {
    return n.is_element() && svgscene::local_name(n.name) == name;
}

std::string attr_of(const svgscene::Node& n, std::string_view name) {
    svgscene::AttrValue v = n.attr_opt(name);
    return v.present ? std::move(v.value) : std::string();
}

// The whole text as one finite number.
bool number_of(const std::string& text, double& out) {
    double v = 0;
    if (!svgscene::read_whole_number(text, v) || !std::isfinite(v)) return false;
    out = v;
    return true;
}

double number_or(const svgscene::Node& n, std::string_view name, double fallback) {
    double v = 0;
    return number_of(attr_of(n, name), v) ? v : fallback;
}

std::int32_t whole_or(const svgscene::Node& n, std::string_view name, std::int32_t fallback) {
    double v = 0;
    if (!number_of(attr_of(n, name), v) || v < -1e9 || v > 1e9) return fallback;
    return static_cast<std::int32_t>(v);
}

std::int32_t break_code(const std::string& value) {
    if (value == "OncePerTextFrame") return kBreakOncePerFrame;
    if (value == "OncePerPage") return kBreakOncePerPage;
    return kBreakNone;
}

bool paints(const std::string& swatch) { return swatch != "Swatch/None" && swatch != "None"; }

void count_tables(const svgscene::Node& n, std::vector<std::uint64_t>& out) {
    for (const svgscene::Node& child : n.children) {
        if (!child.is_element()) continue;
        if (element_named(child, "Table")) {
            out.push_back(child.nid);
            continue;  // tables nested deeper belong to that table's cells
        }
        count_tables(child, out);
    }
}

}  // namespace

std::vector<PageItemModel> TableCellModel::cell_tables() const {
    std::vector<PageItemModel> out;
    const svgscene::Node* n = node();
    if (!n) return out;
    std::vector<std::uint64_t> ids;
    count_tables(*n, ids);
    for (std::uint64_t id : ids) out.emplace_back(model, part, id);
    return out;
}

TableReadResult read_table_model(DocModel& document, const PageItemModel& table,
                                 TableModel& out) {
    out = TableModel{};
    out.table = PageItemModel(&document, table.part, table.node_id);
    const svgscene::Node* node = out.table.node();
    if (!node || !element_named(*node, "Table")) return {false, "the table element is not resolvable"};
    out.self = attr_of(*node, "Self");

    std::vector<const svgscene::Node*> rows, columns, cells;
    for (const svgscene::Node& child : node->children) {
        if (element_named(child, "Row")) rows.push_back(&child);
        else if (element_named(child, "Column")) columns.push_back(&child);
        else if (element_named(child, "Cell")) cells.push_back(&child);
    }
    if (rows.empty() || columns.empty())
        return {false, "the table has no <Row> or no <Column> child"};

    for (const svgscene::Node* row : rows) {
        const double minimum = std::max(number_or(*row, "MinimumHeight", 0), 0.0);
        const double maximum = std::max(number_or(*row, "MaximumHeight", 0), 0.0);
        double single = 0;
        const bool explicit_height = number_of(attr_of(*row, "SingleRowHeight"), single);
        out.row_heights.push_back(std::max(explicit_height ? single : minimum, minimum));
        out.row_minimums.push_back(minimum);
        out.row_maximums.push_back(maximum);
        out.row_auto_grow.push_back(attr_of(*row, "AutoGrow") != "false");
        out.row_explicit.push_back(explicit_height);
        const std::string start = attr_of(*row, "StartRow");
        out.row_starts.push_back(start.empty() ? "Anywhere" : start);
    }
    for (const svgscene::Node* column : columns)
        out.column_widths.push_back(std::max(number_or(*column, "SingleColumnWidth", 0), 0.0));

    out.header_rows = std::clamp(whole_or(*node, "HeaderRowCount", 0), 0,
                                 static_cast<std::int32_t>(rows.size()));
    out.footer_rows = std::clamp(whole_or(*node, "FooterRowCount", 0), 0,
                                 static_cast<std::int32_t>(rows.size()) - out.header_rows);
    out.header_break = break_code(attr_of(*node, "BreakHeaders"));
    out.footer_break = break_code(attr_of(*node, "BreakFooters"));
    out.space_before = number_or(*node, "SpaceBefore", 0);
    out.space_after = number_or(*node, "SpaceAfter", 0);
    const std::string order = attr_of(*node, "StrokeOrder");
    if (!order.empty()) out.stroke_order = order;
    out.right_to_left = attr_of(*node, "TableDirection") == "RightToLeftDirection";
    const char* sides[4] = {"Top", "Left", "Bottom", "Right"};
    for (int s = 0; s < 4; ++s) {
        const std::string prefix = std::string(sides[s]) + "BorderStroke";
        out.borders[s] = paints(attr_of(*node, prefix + "Color"))
                             ? std::max(number_or(*node, prefix + "Weight", 1), 0.0)
                             : 0.0;
    }
    out.edge_inset = std::max(out.borders[1], out.borders[3]) / 2;

    const auto row_count = static_cast<std::int32_t>(rows.size());
    const auto column_count = static_cast<std::int32_t>(columns.size());
    std::set<std::pair<std::int32_t, std::int32_t>> covered;
    for (const svgscene::Node* c : cells) {
        TableModelCell cell;
        cell.cell = {table.part, c->nid};
        cell.self = attr_of(*c, "Self");
        const std::string name = attr_of(*c, "Name");
        const std::size_t colon = name.find(':');
        double col = -1, row = -1;
        if (colon == std::string::npos || !number_of(name.substr(0, colon), col) ||
            !number_of(name.substr(colon + 1), row) || col < 0 || row < 0 || col >= column_count ||
            row >= row_count) {
            cell.skipped = true;
        } else {
            cell.column = static_cast<std::int32_t>(col);
            cell.row = static_cast<std::int32_t>(row);
        }
        cell.row_span = std::max(whole_or(*c, "RowSpan", 1), 1);
        cell.column_span = std::max(whole_or(*c, "ColumnSpan", 1), 1);
        if (!cell.skipped) {
            cell.row_span = std::min(cell.row_span, row_count - cell.row);
            cell.column_span = std::min(cell.column_span, column_count - cell.column);
            if (covered.count({cell.row, cell.column})) cell.skipped = true;
            else
                for (std::int32_t r = cell.row; r < cell.row + cell.row_span; ++r)
                    for (std::int32_t k = cell.column; k < cell.column + cell.column_span; ++k)
                        covered.insert({r, k});
        }
        cell.top_inset = number_or(*c, "TextTopInset", 4);
        cell.left_inset = number_or(*c, "TextLeftInset", 4);
        cell.bottom_inset = number_or(*c, "TextBottomInset", 4);
        cell.right_inset = number_or(*c, "TextRightInset", 4);
        cell.fill_color = attr_of(*c, "FillColor");
        cell.fill_tint = number_or(*c, "FillTint", 100);
        cell.valign = attr_of(*c, "VerticalJustification");
        cell.rotation = number_or(*c, "RotationAngle", 0);
        cell.graphic = attr_of(*c, "CellType") == "GraphicTypeCell";
        std::vector<std::uint64_t> nested;
        count_tables(*c, nested);
        cell.nested_tables = static_cast<std::int32_t>(nested.size());
        out.cells.push_back(std::move(cell));
    }
    out.refresh_rows();
    return {true, {}};
}

void TableModel::refresh_rows() {
    row_tops.assign(row_heights.size(), 0);
    double y = 0;
    for (std::size_t r = 0; r < row_heights.size(); ++r) {
        row_tops[r] = y;
        y += row_heights[r];
    }
    height = y;
    width = 0;
    std::vector<double> lefts;
    for (double w : column_widths) {
        lefts.push_back(width);
        width += w;
    }
    for (TableModelCell& cell : cells) {
        if (cell.skipped) continue;
        double w = 0, h = 0;
        for (std::int32_t k = cell.column; k < cell.column + cell.column_span; ++k)
            w += column_widths[static_cast<std::size_t>(k)];
        for (std::int32_t r = cell.row; r < cell.row + cell.row_span; ++r)
            h += row_heights[static_cast<std::size_t>(r)];
        const double left = lefts[static_cast<std::size_t>(cell.column)];
        cell.x = right_to_left ? width - left - w : left;
        cell.y = row_tops[static_cast<std::size_t>(cell.row)];
        cell.width = w;
        cell.height = h;
    }
}

ChunkGeometry TableModel::chunk_geometry(const std::vector<std::int32_t>& rows) const {
    ChunkGeometry out;
    out.width = width;
    std::map<std::int32_t, double> top_of;  // row -> its top in the chunk
    for (std::int32_t r : rows) {
        if (r < 0 || static_cast<std::size_t>(r) >= row_heights.size()) continue;
        top_of.emplace(r, out.height);
        out.height += row_heights[static_cast<std::size_t>(r)];
    }
    for (const TableModelCell& cell : cells) {
        if (cell.skipped) continue;
        const auto top = top_of.find(cell.row);
        if (top == top_of.end()) continue;
        TableModelCell placed = cell;
        placed.y = top->second;
        // A spanning cell shows only the spanned rows that follow it in this chunk.
        double h = 0;
        for (std::int32_t r = cell.row; r < cell.row + cell.row_span; ++r) {
            const auto it = top_of.find(r);
            if (it == top_of.end() || it->second < top->second - 1e-9) break;
            h += row_heights[static_cast<std::size_t>(r)];
        }
        placed.height = h;
        out.cells.push_back(std::move(placed));
    }
    return out;
}

namespace {

bool starts_elsewhere(const std::string& start, const TablePlacementBand& from,
                      const TablePlacementBand& to) {
    if (start == "NextColumn" || start == "NextFrame")
        return start == "NextColumn" || to.frame_index != from.frame_index;
    if (start == "NextPage" || start == "NextOddPage" || start == "NextEvenPage") {
        if (to.page_key == from.page_key) return false;
        if (start == "NextOddPage") return to.page_number < 0 || to.page_number % 2 == 1;
        if (start == "NextEvenPage") return to.page_number < 0 || to.page_number % 2 == 0;
        return true;
    }
    return true;
}

}  // namespace

TablePlacement place_table(const TableModel& model, const std::vector<TablePlacementBand>& bands,
                           std::uint64_t start_cell, double start_y) {
    TablePlacement out;
    if (bands.empty()) {
        out.reason = "the table has no content cell left to flow through";
        return out;
    }
    out.ok = true;
    out.end_cell = start_cell;
    out.end_y = start_y;
    if (start_cell >= bands.size()) {
        out.did_not_fit = true;
        return out;
    }
    const auto rows = static_cast<std::int32_t>(model.row_heights.size());
    const std::int32_t body_begin = model.header_rows;
    const std::int32_t body_end = rows - model.footer_rows;
    auto height_of = [&](std::int32_t first, std::int32_t end) {
        double h = 0;
        for (std::int32_t r = first; r < end; ++r) h += model.row_heights[static_cast<std::size_t>(r)];
        return h;
    };
    const double header_h = height_of(0, body_begin);
    const double footer_h = height_of(body_end, rows);
    double tallest = 0;
    for (const TablePlacementBand& b : bands) tallest = std::max(tallest, b.bottom - b.top);

    std::uint64_t cell = start_cell;
    double y = start_y;
    std::int32_t last_header_page = 0;
    bool any_header_page = false;
    TablePlacementChunk chunk;
    bool chunk_open = false;
    double chunk_bottom = 0;
    bool repeat_footer = false;

    auto close_chunk = [&](bool last) {
        if (!chunk_open) return;
        if (model.footer_rows > 0 && (last || repeat_footer)) {
            for (std::int32_t r = body_end; r < rows; ++r) {
                chunk.rows.push_back(r);
                chunk.row_flags.push_back(last ? 0 : kRowRepeatedFooter);
            }
            chunk.has_footer = true;
            chunk_bottom += footer_h;
            out.figure += static_cast<std::uint64_t>(model.footer_rows);
        }
        if (chunk_bottom > bands[chunk.area].bottom + 1e-6) chunk.overflows = true;
        out.end_cell = chunk.area;
        out.end_y = chunk_bottom;
        out.chunks.push_back(std::move(chunk));
        chunk = TablePlacementChunk{};
        chunk_open = false;
    };
    auto open_chunk = [&](bool first) {
        chunk.area = cell;
        chunk.y = y;
        chunk_open = true;
        chunk_bottom = y;
        const TablePlacementBand& band = bands[cell];
        bool header = first;
        if (!first && model.header_break == kBreakOncePerFrame) header = true;
        if (!first && model.header_break == kBreakOncePerPage)
            header = !any_header_page || band.page_key != last_header_page;
        repeat_footer = model.footer_break == kBreakOncePerFrame ||
                        (model.footer_break == kBreakOncePerPage &&
                         (cell + 1 >= bands.size() || bands[cell + 1].page_key != band.page_key));
        if (header && model.header_rows > 0) {
            for (std::int32_t r = 0; r < body_begin; ++r) {
                chunk.rows.push_back(r);
                chunk.row_flags.push_back(first ? 0 : kRowRepeatedHeader);
            }
            chunk.has_header = true;
            chunk_bottom += header_h;
            out.figure += static_cast<std::uint64_t>(model.header_rows);
            any_header_page = true;
            last_header_page = band.page_key;
        }
    };

    const double reserve_footer = footer_h;
    bool first = true;
    std::int32_t r = body_begin;
    // A table of only header and footer rows still makes one chunk.
    if (body_begin >= body_end) {
        open_chunk(true);
        close_chunk(true);
        return out;
    }
    while (r < body_end) {
        const double h = model.row_heights[static_cast<std::size_t>(r)];
        if (h > tallest + 1e-6) out.rows_overset = true;
        if (!chunk_open) open_chunk(first);
        const TablePlacementBand& band = bands[cell];
        const bool chunk_has_body = chunk.rows.size() > static_cast<std::size_t>(
                                                            chunk.has_header ? model.header_rows : 0);
        const std::string& start = model.row_starts[static_cast<std::size_t>(r)];
        const bool forced = chunk_has_body && start != "Anywhere" && !start.empty();
        const bool fits = chunk_bottom + h + reserve_footer <= band.bottom + 1e-9;
        // A row that fits no band at all stays where it stands rather than being lost.
        const bool at_top = !chunk_has_body && std::abs(chunk.y - band.top) <= 1e-9;
        if ((!fits && !(at_top && h + header_h + reserve_footer > band.bottom - band.top)) ||
            forced) {
            // Move to the next band that the row's start option accepts.
            const TablePlacementBand from = band;
            if (chunk_has_body) close_chunk(false);
            else {
                // Headers shown above no body row are taken back; the next band shows them.
                out.figure -= chunk.rows.size();
                chunk = TablePlacementChunk{};
                chunk_open = false;
            }
            std::uint64_t next = cell + 1;
            while (next < bands.size() && forced && !starts_elsewhere(start, from, bands[next]))
                ++next;
            if (next >= bands.size()) {
                out.did_not_fit = true;
                break;
            }
            cell = next;
            y = bands[cell].top;
            first = first && !chunk_has_body && out.chunks.empty();
            continue;
        }
        chunk.rows.push_back(r);
        chunk.row_flags.push_back(chunk_bottom + h > band.bottom + 1e-6 ? kRowOverflows : 0);
        chunk_bottom += h;
        ++out.figure;
        first = false;
        ++r;
    }
    if (chunk_open) close_chunk(!out.did_not_fit);
    return out;
}

}  // namespace idml
