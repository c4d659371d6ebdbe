#pragma once
// Hand-built table layouts and a colour document for the table, footnote and companion writer
// tests: a grid of cells at given boxes, rule segments and an RGB palette.

#include <string>

#include "tests/projection/projection_test_doc.h"
#include "text/layout/table_layout.h"

namespace qv::test::tablefx {

inline std::string palette() {
    // RGB throughout: the expected texts do not depend on a CMYK profile.
    return "<Color Self=\"Color/Black\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 0\"/>"
           "<Color Self=\"Color/Paper\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 255 255\"/>"
           "<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 0\"/>"
           "<Color Self=\"Color/Blue\" Model=\"Process\" Space=\"RGB\" ColorValue=\"0 0 255\"/>"
           "<Swatch Self=\"Swatch/None\" Name=\"None\"/>";
}

inline projfx::DocSpec palette_doc(const std::string& spreads_body = "") {
    projfx::DocSpec spec;
    spec.layers = {projfx::layer("l1", "Layer 1")};
    spec.graphic_inner = palette();
    projfx::SpreadSpec spread;
    spread.self = "sp1";
    spread.body = projfx::page("pg1", 0, 0, 600, 800) + spreads_body;
    spec.spreads.push_back(spread);
    return spec;
}

inline idml::proxy::CellStroke stroke(double weight, const std::string& color = "Color/Black",
                                      double tint = 100, const std::string& type = "",
                                      const std::string& gap = "", double gap_tint = 100) {
    idml::proxy::CellStroke s;
    s.weight = weight;
    s.color = color;
    s.tint = tint;
    s.type = type;
    s.gap_color = gap;
    s.gap_tint = gap_tint;
    return s;
}

inline idml::proxy::TableStrokeSegment segment(bool row_edge, int first, int last, double x1,
                                               double y1, double x2, double y2,
                                               const idml::proxy::CellStroke& s) {
    idml::proxy::TableStrokeSegment seg;
    seg.row_edge = row_edge;
    seg.first = first;
    seg.last = last;
    seg.x1 = x1;
    seg.y1 = y1;
    seg.x2 = x2;
    seg.y2 = y2;
    seg.stroke = s;
    return seg;
}

inline idml::proxy::TableCellLayout cell(const std::string& self, int row, int column, double x,
                                         double y, double w, double h) {
    idml::proxy::TableCellLayout c;
    c.self = self;
    c.row = row;
    c.column = column;
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.content_x = x + 2;
    c.content_y = y + 2;
    c.content_width = w - 4;
    c.content_height = h - 4;
    return c;
}

// A table of `columns` x `rows` cells of 72 x 20 at the origin, all in one chunk.
inline idml::proxy::TableLayout grid(const std::string& self, int columns, int rows) {
    idml::proxy::TableLayout t;
    t.table_self = self;
    t.column_widths.assign(static_cast<std::size_t>(columns), 72);
    t.row_heights.assign(static_cast<std::size_t>(rows), 20);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            t.cells.push_back(cell(self + "c" + std::to_string(r) + "_" + std::to_string(c), r, c,
                                   72.0 * c, 20.0 * r, 72, 20));
    idml::proxy::TableChunk chunk;
    chunk.frame = 0;
    chunk.cells_end = t.cells.size();
    t.chunks.push_back(chunk);
    return t;
}

}  // namespace qv::test::tablefx
