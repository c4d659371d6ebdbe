// Tables in the frame chain: rows grown to their content (spanning cells over fixed rows and
// rows with maximums, which once never stopped), rows placed into bands, and the tables of real
// documents laid out through the story layout.
#include "text/layout/table_layout.h"

#include <gtest/gtest.h>

#include "tests/text/layout/real_layout_documents.h"
#include "text/layout/story_layout_driver.h"

namespace {

// A one-column grid of rows with the given heights, all auto-growing.
idml::TableModel grid(std::vector<double> heights) {
    idml::TableModel m;
    m.row_heights = std::move(heights);
    const std::size_t n = m.row_heights.size();
    m.row_minimums.assign(n, 0);
    m.row_maximums.assign(n, 0);
    m.row_auto_grow.assign(n, true);
    m.row_explicit.assign(n, false);
    m.row_starts.assign(n, "Anywhere");
    m.column_widths = {100};
    m.refresh_rows();
    return m;
}

idml::TableModelCell cell(std::int32_t row, std::int32_t span, double need) {
    idml::TableModelCell c;
    c.row = row;
    c.row_span = span;
    c.fill_tint = need;  // the test's measure reads the need from here
    return c;
}

struct Grown {
    std::uint64_t explicit_rows = 0, short_fixed = 0, at_maximum = 0;
};

Grown grow(idml::TableModel& m) {
    Grown g;
    idml::proxy::grow_table_rows(
        m, [](const idml::TableModelCell& c) { return c.fill_tint; }, g.explicit_rows,
        g.short_fixed, g.at_maximum);
    return g;
}

}  // namespace

TEST(GrowTableRows, SpanningCellOverFixedRowsStopsAndCountsNothingGrown) {
    idml::TableModel m = grid({10, 10, 10});
    m.row_auto_grow = {false, false, false};
    m.cells = {cell(0, 3, 100)};
    const Grown g = grow(m);  // returned at all: the walk gave up when no row could take a share
    EXPECT_EQ(m.row_heights, (std::vector<double>{10, 10, 10}));
    EXPECT_EQ(g.short_fixed, 0u);
}

TEST(GrowTableRows, SpanningCellGrowsTheLastRowsFirstUpToTheirMaximums) {
    idml::TableModel m = grid({10, 10, 10});
    m.row_maximums = {0, 25, 20};
    m.row_auto_grow = {false, true, true};
    m.cells = {cell(0, 3, 100)};
    const Grown g = grow(m);
    // 70 over: the last row takes 10 (its room), the middle 15, the rest stays overflow.
    EXPECT_DOUBLE_EQ(m.row_heights[2], 20);
    EXPECT_DOUBLE_EQ(m.row_heights[1], 25);
    EXPECT_DOUBLE_EQ(m.row_heights[0], 10);
    EXPECT_EQ(g.at_maximum, 0u);
    EXPECT_DOUBLE_EQ(m.height, 55);

    idml::TableModel open = grid({10, 10});
    open.cells = {cell(0, 2, 50)};
    grow(open);
    EXPECT_EQ(open.row_heights, (std::vector<double>{10, 40}));
}

TEST(GrowTableRows, SingleRowCellsCountFixedClampedAndExplicitRows) {
    idml::TableModel m = grid({10, 10, 10, 10});
    m.row_auto_grow = {false, true, true, true};
    m.row_maximums = {0, 15, 10, 0};
    m.row_explicit = {false, false, false, true};
    m.cells = {cell(0, 1, 30), cell(1, 1, 30), cell(2, 1, 30), cell(3, 1, 30)};
    const Grown g = grow(m);
    EXPECT_EQ(m.row_heights, (std::vector<double>{10, 15, 10, 30}));
    EXPECT_EQ(g.short_fixed, 1u);
    EXPECT_EQ(g.at_maximum, 2u);
    EXPECT_EQ(g.explicit_rows, 1u);
}

TEST(PlaceTable, RowsMoveToTheNextBandAndHeadersRepeat) {
    idml::TableModel m = grid({10, 30, 30, 30});
    m.header_rows = 1;
    m.header_break = idml::kBreakOncePerFrame;
    m.refresh_rows();
    const std::vector<idml::TablePlacementBand> bands = {{0, 100, 0, 0, 1, 1}, {0, 50, 1, 0, 2, 2}};
    idml::TablePlacement p = idml::place_table(m, bands, 0, 20);
    ASSERT_TRUE(p.ok);
    ASSERT_EQ(p.chunks.size(), 2u);
    EXPECT_EQ(p.chunks[0].rows, (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(p.chunks[1].rows, (std::vector<std::int32_t>{0, 3}));
    EXPECT_EQ(p.chunks[1].row_flags, (std::vector<std::uint8_t>{idml::kRowRepeatedHeader, 0}));
    EXPECT_EQ(p.end_cell, 1u);
    EXPECT_DOUBLE_EQ(p.end_y, 40);
    EXPECT_FALSE(p.did_not_fit);
    EXPECT_EQ(p.figure, 5u);

    // Once per page: the second band is on the same page, so no header there.
    m.header_break = idml::kBreakOncePerPage;
    const std::vector<idml::TablePlacementBand> same_page = {{0, 100, 0, 0, 1, 1},
                                                             {0, 50, 0, 1, 1, 1}};
    p = idml::place_table(m, same_page, 0, 20);
    ASSERT_EQ(p.chunks.size(), 2u);
    EXPECT_EQ(p.chunks[1].rows, (std::vector<std::int32_t>{3}));

    // No band left for the last rows; a row taller than every band is overset.
    p = idml::place_table(m, {{0, 45, 0, 0, 1, 1}}, 0, 0);
    EXPECT_TRUE(p.did_not_fit);
    EXPECT_FALSE(p.rows_overset);
    p = idml::place_table(grid({80}), {{0, 45, 0, 0, 1, 1}}, 0, 0);
    EXPECT_TRUE(p.rows_overset);
    EXPECT_FALSE(idml::place_table(m, {}, 0, 0).ok);
}

TEST(PlaceTable, RowStartOptionsSkipToTheNextFrameOrPage) {
    idml::TableModel m = grid({10, 10, 10});
    m.row_starts = {"Anywhere", "NextFrame", "NextPage"};
    const std::vector<idml::TablePlacementBand> bands = {
        {0, 100, 0, 0, 1, 1}, {0, 100, 0, 1, 1, 1}, {0, 100, 1, 0, 1, 1}, {0, 100, 2, 0, 2, 2}};
    const idml::TablePlacement p = idml::place_table(m, bands, 0, 0);
    ASSERT_EQ(p.chunks.size(), 3u);
    EXPECT_EQ(p.chunks[1].area, 2u);
    EXPECT_EQ(p.chunks[2].area, 3u);
}

TEST(TableLayoutReal, EveryTableBlockGivesOneRecordAndTextAfterStartsBelow) {
    const qv::test::RealLayoutDocuments real;
    ASSERT_TRUE(real.measure);
    const svgscene::AreaMeasureFn& measure = real.measure;
    for (const char* file : {"PhilippePerret__IDML-APGenerator__Line_Sheet_Template.idml",
                             "transpect__idml2xml__testdokument.idml"}) {
        auto opened = qv::test::RealLayoutDocuments::open(file);
        if (!opened) GTEST_SKIP();
        idml::DocModel& model = *opened->model;
        std::size_t tables = 0, placed = 0;
        for (const idml::StoryModel& story : model.stories()) {
            const auto layout = idml::proxy::layout_story(model, story, measure, true, nullptr);
            std::size_t blocks = 0;
            for (const auto& record : layout.flow_records) blocks += record.is_table ? 1 : 0;
            EXPECT_EQ(layout.tables.size(), blocks) << file;
            tables += layout.tables.size();
            for (const auto& table : layout.tables) {
                if (!table.reason.empty() || table.chunks.empty()) continue;
                ++placed;
                for (const auto& chunk : table.chunks)
                    for (std::uint64_t c = chunk.cells_begin; c < chunk.cells_end; ++c) {
                        const auto& cell = table.cells[c];
                        EXPECT_GE(cell.y + 1e-6, chunk.y) << table.table_self;
                        EXPECT_LE(cell.y + cell.height, chunk.y + chunk.height + 1e-6);
                    }
            }
            // Text after a table starts below it in the same cell.
            for (std::size_t r = 1; r < layout.flow_records.size(); ++r) {
                const auto& before = layout.flow_records[r - 1];
                const auto& after = layout.flow_records[r];
                if (!before.is_table || !before.placed_table || after.is_table) continue;
                EXPECT_GE(after.start_cell, before.bottom_cell);
                if (after.start_cell == before.bottom_cell)
                    EXPECT_GE(after.start_y + 1e-9, before.bottom);
            }
        }
        EXPECT_GT(tables, 0u) << file;
        EXPECT_GT(placed, 0u) << file;
    }
}
