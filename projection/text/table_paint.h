#pragma once
// The stroke and paint machinery of tables and footnotes: the colour of a swatch at a tint, the
// rules of a table chunk layered by stroke order and merged into one path per distinct stroke,
// and the diagonals of cells behind or in front of their content.

#include <cstddef>
#include <map>
#include <string>
#include <tuple>

#include "text/layout/table_layout.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// One distinct stroke; every segment drawn with it goes into one path element.
struct StrokePathKey {
    std::string color;
    double weight = 0;
    std::string dash;
    bool round_cap = false;

    // Thinner first, then colour, dash and round cap (without before with).
    friend bool operator<(const StrokePathKey& a, const StrokePathKey& b) {
        return std::tie(a.weight, a.color, a.dash, a.round_cap) <
               std::tie(b.weight, b.color, b.dash, b.round_cap);
    }
};

// Path data of every segment of a key, segments separated by a blank.
using StrokeMap = std::map<StrokePathKey, std::string>;

// The display colour of `swatch` at `tint` percent; false for an empty or unresolvable swatch,
// one that paints nothing, or an empty colour. A tint that is NaN, negative or 100 and more
// leaves the colour as it is.
bool table_paint_colour(DocModel& model, const std::string& swatch, double tint,
                        std::string& colour);

// Appends "M x1 y1 L x2 y2" to the key's path.
void add_stroke_segment(StrokeMap& map, const std::string& colour, double weight,
                        const std::string& dash, bool round_cap, double x1, double y1, double x2,
                        double y2);
// One path per key, in key order; returns how many were written.
std::size_t write_stroke_paths(const StrokeMap& map, const std::string& indent, std::string& out);
// The same with the diagonal class.
std::size_t write_diagonal_paths(const StrokeMap& map, const std::string& indent, std::string& out);

// The rules of one chunk: gaps, then the strokes under, then those over (column edges over row
// edges under "ColumnOnTop", the other way round otherwise), under strokes shortened by half
// their weight where they meet a crossing edge. Returns the number of paths written.
std::size_t project_table_rules(const TableLayout& table, const TableChunk& chunk, DocModel& model,
                                const std::string& indent, std::string& out);

// The diagonals of cells[first, end) drawn behind (in_front false) or in front of the content.
void project_cell_diagonals(const TableLayout& table, std::size_t first, std::size_t end,
                            DocModel& model, const std::string& indent, bool in_front,
                            std::string& out);

}  // namespace idml::proxy
