// Table rules, diagonals and paint: tinted colours, rule segments merged per stroke and layered
// by stroke order, under strokes shortened at crossings, gap paths, and diagonals inside the
// box the edge strokes leave.
#include "projection/text/table_paint.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/projection/text/table_docs.h"

namespace proxy = idml::proxy;
namespace tf = qv::test::tablefx;

TEST(TablePaint, ColoursAtTints) {
    qv::test::projfx::Doc doc(tf::palette_doc());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* swatch;
        double tint;
        bool ok;
        const char* colour;
    } cases[] = {
        {"Color/Black", 100, true, "#000000"},
        {"Color/Black", 150, true, "#000000"},
        {"Color/Black", -5, true, "#000000"},
        {"Color/Black", nan, true, "#000000"},
        {"Color/Black", 50, true, "#808080"},
        {"Color/Red", 0, true, "#ffffff"},
        {"Color/Red", 50, true, "#ff8080"},
        {"", 100, false, ""},
        {"Swatch/None", 100, false, ""},
        {"Color/Missing", 100, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.swatch) + " " + std::to_string(c.tint));
        std::string colour;
        EXPECT_EQ(proxy::table_paint_colour(*doc.model, c.swatch, c.tint, colour), c.ok);
        EXPECT_EQ(colour, c.colour);
    }
}

TEST(TablePaint, StrokeVisibility) {
    const struct {
        proxy::CellStroke stroke;
        bool visible, gap;
    } cases[] = {
        {tf::stroke(1), true, false},
        {tf::stroke(0), false, false},
        {tf::stroke(1, ""), false, false},
        {tf::stroke(1, "Swatch/None"), false, false},
        {tf::stroke(1, "None"), false, false},
        {tf::stroke(1, "Color/Black", 100, "", "Color/Red"), true, true},
        {tf::stroke(1, "Color/Black", 100, "", "Color/Paper"), true, false},
        {tf::stroke(1, "Color/Black", 100, "", "Swatch/None"), true, false},
        {tf::stroke(0, "Color/Black", 100, "", "Color/Red"), false, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].stroke.is_visible(), cases[i].visible);
        EXPECT_EQ(cases[i].stroke.has_visible_gap(), cases[i].gap);
    }
}

TEST(TablePaint, RulesMergeLayerAndShorten) {
    qv::test::projfx::Doc doc(tf::palette_doc());
    const auto thin = tf::stroke(0.5);
    const auto one = tf::stroke(1);
    const auto dashed_red_gap = tf::stroke(1, "Color/Black", 100, "StrokeStyle/$ID/Dashed", "Color/Red");
    const auto dashed_paper_gap =
        tf::stroke(1, "Color/Black", 100, "StrokeStyle/$ID/Dashed", "Color/Paper");
    const auto solid_red_gap = tf::stroke(1, "Color/Black", 100, "", "Color/Red");
    using Segs = std::vector<proxy::TableStrokeSegment>;
    const struct {
        const char* name;
        Segs segs;
        std::string order;
        bool rtl;
        const char* expected;
    } cases[] = {
        {"two adjacent row segments of one stroke make one path",
         Segs{tf::segment(true, 0, 0, 0, 20, 72, 20, one), tf::segment(true, 1, 2, 72, 20, 216, 20, one)},
         "BestJoins", false,
         "  <path d=\"M0 20L72 20 M72 20L216 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"thinner first", Segs{tf::segment(true, 0, 2, 0, 0, 216, 0, one), tf::segment(true, 0, 2, 0, 20, 216, 20, thin)},
         "BestJoins", false,
         "  <path d=\"M0 20L216 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n"
         "  <path d=\"M0 0L216 0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"column edges are under by default and shortened inside the table",
         Segs{tf::segment(false, 0, 1, 72, 0, 72, 40, one), tf::segment(false, 1, 1, 144, 20, 144, 40, one),
              tf::segment(false, 0, 0, 0, 0, 0, 20, one)},
         "BestJoins", false,
         "  <path d=\"M72 0L72 40 M144 20.5L144 40 M0 0L0 19.5\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"under ColumnOnTop the row edges are shortened and drawn first",
         Segs{tf::segment(false, 0, 1, 72, 0, 72, 40, one), tf::segment(true, 1, 1, 72, 20, 144, 20, thin)},
         "ColumnOnTop", false,
         "  <path d=\"M72.25 20L143.75 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"0.5\"/>\n"
         "  <path d=\"M72 0L72 40\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"right to left trades the ends of a row edge",
         Segs{tf::segment(true, 0, 1, 0, 20, 144, 20, one)}, "ColumnOnTop", true,
         "  <path d=\"M0.5 20L144 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"a segment shorter than its weight keeps its ends",
         Segs{tf::segment(true, 1, 1, 72, 20, 72.5, 20, one)}, "ColumnOnTop", false,
         "  <path d=\"M72 20L72.5 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"a dashed rule gets its gap path below it",
         Segs{tf::segment(true, 0, 2, 0, 0, 216, 0, dashed_red_gap)}, "BestJoins", false,
         "  <path d=\"M0 0L216 0\" fill=\"none\" stroke=\"#ff0000\" stroke-width=\"1\"/>\n"
         "  <path d=\"M0 0L216 0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"1,1\"/>\n"},
        {"paper gaps and solid rules get none",
         Segs{tf::segment(true, 0, 2, 0, 0, 216, 0, dashed_paper_gap), tf::segment(true, 0, 2, 0, 20, 216, 20, solid_red_gap)},
         "BestJoins", false,
         "  <path d=\"M0 20L216 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"
         "  <path d=\"M0 0L216 0\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" stroke-dasharray=\"1,1\"/>\n"},
        {"unresolved colours are dropped",
         Segs{tf::segment(true, 0, 2, 0, 0, 216, 0, tf::stroke(1, "Color/Missing"))}, "BestJoins", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy::TableLayout t = tf::grid("t", 3, 2);
        t.strokes = c.segs;
        t.stroke_order = c.order;
        t.right_to_left = c.rtl;
        t.chunks[0].strokes_end = 99;  // clamped to the segment list
        std::string out;
        proxy::project_table_rules(t, t.chunks[0], *doc.model, "", out);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(TablePaint, DiagonalsInsideTheEdgeBox) {
    qv::test::projfx::Doc doc(tf::palette_doc());
    const struct {
        const char* name;
        bool tl, tr, front, rtl;
        double edge;
        bool pass_front;
        const char* expected;
    } cases[] = {
        {"both diagonals in one path, top-left first", true, true, false, false, 0, false,
         "  <path class=\"ovra-idml-table-diagonal\" d=\"M0 0L72 20 M72 0L0 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"the inner box leaves half of each edge", true, false, false, false, 2, false,
         "  <path class=\"ovra-idml-table-diagonal\" d=\"M1 1L71 19\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"right to left starts from the mirrored corner", true, false, false, true, 0, false,
         "  <path class=\"ovra-idml-table-diagonal\" d=\"M72 0L0 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
        {"edges that leave no box draw nothing", true, true, false, false, 40, false, ""},
        {"a diagonal in front is not drawn behind", true, false, true, false, 0, false, ""},
        {"and is drawn in the front pass", false, true, true, false, 0, true,
         "  <path class=\"ovra-idml-table-diagonal\" d=\"M72 0L0 20\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\"/>\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        proxy::TableLayout t = tf::grid("t", 1, 1);
        t.right_to_left = c.rtl;
        proxy::TableCellLayout& cell = t.cells[0];
        cell.top_left_diagonal = c.tl;
        cell.top_right_diagonal = c.tr;
        cell.diagonal_in_front = c.front;
        cell.diagonal = tf::stroke(1);
        cell.top_edge = cell.bottom_edge = cell.left_edge = cell.right_edge = tf::stroke(c.edge);
        std::string out;
        proxy::project_cell_diagonals(t, 0, 5, *doc.model, "", c.pass_front, out);
        EXPECT_EQ(out, c.expected);
    }
}
