// Column-span flow pieces: grouping paragraphs by their column setting, and cutting one frame's
// columns into the cells of a span, split or single-column band.
#include "text/layout/column_span_flow.h"

#include <gtest/gtest.h>

using idml::proxy::ColumnSpanGroup;
using idml::proxy::LayoutCell;
using idml::proxy::ResolvedParaAttrs;

namespace {

ResolvedParaAttrs para(std::int32_t kind, double before = 0, double inside = 6) {
    ResolvedParaAttrs p;
    p.span_column_type = kind;
    p.span_min_space_before = before;
    p.split_inside_gutter = inside;
    return p;
}

// Three columns 100 wide with gutters of 10, from y 0 to 300.
std::vector<LayoutCell> columns() {
    std::vector<LayoutCell> out;
    for (int i = 0; i < 3; ++i) {
        LayoutCell c;
        c.x = i * 110;
        c.width = 100;
        c.height = 300;
        c.column = static_cast<std::uint32_t>(i);
        out.push_back(c);
    }
    return out;
}

}  // namespace

TEST(ColumnSpanFlow, ParagraphsGroupByTheirColumnSetting) {
    const std::vector<ResolvedParaAttrs> paragraphs = {
        para(0), para(0, 0, 12),       // single columns: gutters do not matter
        para(1, 4), para(1, 8),        // spans with different space before
        para(2), para(2), para(0)};
    std::vector<idml::proxy::StoryRun> runs(9);
    const std::uint64_t run_paragraphs[] = {0, 1, 1, 2, 3, 4, 5, 5, 6};
    for (std::size_t r = 0; r < runs.size(); ++r) runs[r].paragraph = run_paragraphs[r];
    const auto groups = idml::proxy::column_span_groups(paragraphs, runs, 0, runs.size(), 0,
                                                        paragraphs.size());
    ASSERT_EQ(groups.size(), 5u);
    const std::uint64_t expected[][4] = {
        // first paragraph, count, first run, end run
        {0, 2, 0, 3}, {2, 1, 3, 4}, {3, 1, 4, 5}, {4, 2, 5, 8}, {6, 1, 8, 9}};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(groups[g].first_paragraph, expected[g][0]);
        EXPECT_EQ(groups[g].paragraph_count, expected[g][1]);
        EXPECT_EQ(groups[g].first_run, expected[g][2]);
        EXPECT_EQ(groups[g].end_run, expected[g][3]);
    }
    EXPECT_EQ(groups[1].min_space_before, 4);
    // A group whose paragraphs have no run keeps 0 and 0.
    const auto runless = idml::proxy::column_span_groups(paragraphs, {}, 0, 0, 0, 2);
    ASSERT_EQ(runless.size(), 1u);
    EXPECT_EQ(runless[0].end_run, 0u);
}

TEST(ColumnSpanFlow, BandCellsOfSpanSplitAndSingleColumnGroups) {
    struct Case {
        const char* name;
        std::int32_t kind, count;
        double outside, inside;
        bool right_to_left;
        std::vector<std::pair<double, double>> cells;  // x, width
        std::uint64_t narrow;
    };
    const Case cases[] = {
        {"span of all columns (count 0)", 1, 0, 0, 0, false, {{0, 320}}, 0},
        {"span of more columns than there are", 1, 7, 0, 0, false, {{0, 320}}, 0},
        {"span of two", 1, 2, 0, 0, false, {{0, 210}}, 0},
        {"split in two", 2, 2, 5, 10, false,
         {{5, 40}, {55, 40}, {115, 40}, {165, 40}, {225, 40}, {275, 40}}, 0},
        {"split in two, right to left", 2, 2, 5, 10, true,
         {{55, 40}, {5, 40}, {165, 40}, {115, 40}, {275, 40}, {225, 40}}, 0},
        {"split into 41 is cut as single columns", 2, 41, 0, 0, false,
         {{0, 100}, {110, 100}, {220, 100}}, 1},
        {"gutters leave no width", 2, 3, 30, 20, false, {}, 3},
        {"single columns", 0, 0, 0, 0, false, {{0, 100}, {110, 100}, {220, 100}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnSpanGroup g;
        g.kind = c.kind;
        g.count = c.count;
        g.outside_gutter = c.outside;
        g.inside_gutter = c.inside;
        std::vector<LayoutCell> out;
        std::uint64_t narrow = 0;
        idml::proxy::band_cells(out, columns(), g, 40, &narrow, c.right_to_left);
        EXPECT_EQ(narrow, c.narrow);
        ASSERT_EQ(out.size(), c.cells.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_DOUBLE_EQ(out[i].x, c.cells[i].first) << i;
            EXPECT_DOUBLE_EQ(out[i].width, c.cells[i].second) << i;
            EXPECT_DOUBLE_EQ(out[i].y, 40);
            EXPECT_DOUBLE_EQ(out[i].height, 260);
            EXPECT_DOUBLE_EQ(out[i].spread_bounds.y, 40);
        }
    }
    // A band starting below its columns gives no cell.
    std::vector<LayoutCell> none;
    idml::proxy::band_cells(none, columns(), {}, 300, nullptr, false);
    EXPECT_TRUE(none.empty());
}
