#pragma once
// The laid-out form of a story's table as the story layout and the flow planner hold it (its
// chunks, one per frame that shows part of it, with their cells and rule segments), and the two
// table steps they call: resolving a Table element and flowing its rows through bands. Until
// the table model is built, no table resolves, so callers leave table blocks out.

#include <cstdint>
#include <string>
#include <vector>

#include "text/layout/layout_line.h"
#include "text/layout/resolved_run.h"
#include "text/story/resolved_text_attrs.h"

namespace idml {
class DocModel;
}

namespace idml::proxy {

// One drawn part of a table: the rows placed in one frame. Its cells are cells[cells_begin,
// cells_end) of the table, its rules strokes[strokes_begin, strokes_end); readers clamp both
// ranges to the lists they index.
struct TableChunk {
    std::int32_t frame = -1;
    std::int32_t cell = -1;  // story cell index of the chunk's placement cell
    double x = 0, y = 0, width = 0, height = 0;
    std::uint64_t cells_begin = 0;
    std::uint64_t cells_end = 0;
    std::uint64_t strokes_begin = 0;
    std::uint64_t strokes_end = 0;
    bool overflows = false;
};

// One stroke of a cell edge, a rule segment or a diagonal.
struct CellStroke {
    double weight = 0;  // points
    std::string color;  // swatch reference
    double tint = 100;  // percent
    std::string type;   // stroke type Self
    std::string gap_color;
    double gap_tint = 100;

    // A weight above 0 and a colour that paints.
    [[nodiscard]] bool is_visible() const;
    // Visible, with a gap colour that paints and is not paper.
    [[nodiscard]] bool has_visible_gap() const;
};

// One rule segment of a chunk's grid, in the cells' space: along a row boundary (row_edge, from
// column `first` to column `last`) or along a column boundary (from row `first` to `last`).
struct TableStrokeSegment {
    bool row_edge = false;
    std::int32_t first = 0;
    std::int32_t last = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    CellStroke stroke;
};

// One page item a graphic cell holds, with where it is placed.
struct TableCellGraphic {
    std::int32_t part = -1;
    std::uint64_t node = 0;
    std::string self;
    std::string element_name;
    double x = 0, y = 0, width = 0, height = 0;  // bounds; only items with an area are listed
    double origin_x = 0, origin_y = 0;           // the cell's text area origin
};

struct TableLayout;

// One cell of one chunk, in the space of the frame that shows the chunk.
struct TableCellLayout {
    std::string self;
    std::int32_t row = -1;
    std::int32_t column = 0;
    std::int32_t row_span = 1;
    std::int32_t column_span = 1;
    double x = 0, y = 0, width = 0, height = 0;  // the cell box
    double content_x = 0, content_y = 0, content_width = 0, content_height = 0;  // less insets
    std::string fill_color;
    double fill_tint = 100;
    CellStroke top_edge, left_edge, bottom_edge, right_edge;
    bool top_left_diagonal = false;
    bool top_right_diagonal = false;
    bool diagonal_in_front = false;
    CellStroke diagonal;
    double rotation = 0;  // degrees
    double rotated_x = 0, rotated_y = 0, rotated_width = 0, rotated_height = 0;
    bool clip = false;  // the content is clipped to the cell box
    bool graphic_cell = false;
    std::vector<TableCellGraphic> graphics;
    std::int32_t nested_table_count = 0;
    std::vector<TableLayout> nested_tables;
    std::int32_t area_frame = -1;  // frame index of the frame that shows the cell
    // A copy of a header or footer cell repeated in a later chunk.
    bool repeated = false;
    // The composed text: the runs joined, where each run starts, the runs and the lines (whose
    // style runs index `runs` and offsets index `text`); `attrs` serves a cell without runs.
    std::string text;
    std::vector<std::uint64_t> run_starts;
    std::vector<StoryRun> runs;
    std::vector<LayoutLine> lines;
    ResolvedTextAttrs attrs;
    bool overset = false;  // the cell's text does not fit
    std::string first_baseline;
    double min_first_baseline = 0;
    std::string valign;
};

struct TableLayout {
    std::string table_self;
    std::int32_t frame = -1;  // frame of the first chunk
    std::vector<double> column_widths;
    std::vector<double> row_heights;
    std::vector<TableCellLayout> cells;
    std::vector<TableChunk> chunks;
    std::vector<TableStrokeSegment> strokes;
    std::string stroke_order = "BestJoins";
    bool right_to_left = false;
    bool overset = false;         // some rows are not drawn
    bool overset_before = false;  // the story's frames ran out before the table
    std::string reason;           // why the table could not be laid out; empty when it was
    std::string header_display;  // "OncePerPage", "OncePerFrame", "RepeatNone", ...
    std::string footer_display;
    std::vector<std::string> row_starts;  // each row's StartRow

    // The table asks for page identities: headers or footers once per page, or a row that
    // starts on a next, odd or even page.
    [[nodiscard]] bool needs_pages() const;
};

struct TableResolution {
    bool ok = false;
    std::string error;
};

// Fills `out` from the Table element `table` of the story part.
[[nodiscard]] TableResolution resolve_table(DocModel& model, std::int32_t story_part,
                                            std::uint64_t table, TableLayout& out);

// One cell of a flow as a table flow sees it.
struct FlowBand {
    double top = 0;
    double bottom = 0;
    std::int32_t frame_index = 0;
    std::int32_t column_index = 0;
    std::int32_t page_key = 0;
    std::int32_t page_number = -1;
};

struct TableFlow {
    bool ok = false;          // false: the table could not be flowed
    bool placed_any = false;  // some piece of it was placed
    bool rows_left = false;   // rows remained when the bands ran out
    bool row_too_tall = false;
    std::size_t band = 0;  // where the text after the table goes on
    double y = 0;
};

[[nodiscard]] TableFlow flow_table(const TableLayout& table, const std::vector<FlowBand>& bands,
                                   std::size_t band, double y);

}  // namespace idml::proxy
