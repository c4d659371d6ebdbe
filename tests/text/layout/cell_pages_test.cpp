// Page identities of flow cells: keys in order of first use, page numbers from whole-number
// names, and the frame's own key for a cell on no page.
#include "text/layout/cell_pages.h"

#include <gtest/gtest.h>

#include "tests/idml/model/model_test_package.h"
#include "text/layout/story_pass_cells.h"
#include "text/layout/table_layout.h"

namespace fx = qv::test::modelfx;

namespace {

std::string frame(const std::string& self, const std::string& prev, const std::string& next,
                  double x, double w = 300) {
    std::string attrs = " ParentStory=\"u1\"";
    if (!prev.empty()) attrs += " PreviousTextFrame=\"" + prev + "\"";
    if (!next.empty()) attrs += " NextTextFrame=\"" + next + "\"";
    return "\t\t" + fx::item("TextFrame", self, 0, 0, w, 200, "1 0 0 1 " + std::to_string(x) + " 0",
                             "", attrs) + "\n";
}

}  // namespace

TEST(CellPages, KeysNumbersAndCellsOffThePages) {
    const std::string frames = frame("a", "", "b", 10) + frame("b", "a", "c", -600) +
                               frame("c", "b", "d", 2000) + frame("d", "c", "e", 300) +
                               frame("e", "d", "n", 20, 0);
    fx::Doc doc(fx::with("Spreads/Spread_sa.xml",
                         fx::spread_part("sa", fx::page("pa1", -612, 612, " Name=\"iv\"") +
                                                   fx::page("pa2", 0, 612, " Name=\"12\"") + frames)));
    const idml::StoryFrames chain = idml::StoryFrames::of_story(doc.model->story_by_self("u1"));
    ASSERT_EQ(chain.areas.size(), 5u);
    const auto ids = idml::proxy::cell_pages(*doc.model, idml::proxy::cells_of_chain(chain));
    using Id = std::pair<std::int32_t, std::int32_t>;
    // Frame c lies on no page; frame e has no width, so no bounds.
    EXPECT_EQ(ids, (std::vector<Id>{{1, 12}, {2, -1}, {~2, -1}, {1, 12}, {~4, -1}}));
}

TEST(CellPages, PageNamesTooLongForThirtyTwoBitsAreNoNumber) {
    const std::string frames = frame("a", "", "b", 10) + frame("b", "a", "n", 700);
    fx::Doc doc(fx::with(
        "Spreads/Spread_sa.xml",
        fx::spread_part("sa", fx::page("pa1", 0, 612, " Name=\"2147483647\"") +
                                  fx::page("pa2", 612, 612, " Name=\"99999999999999999999\"") +
                                  frames)));
    const idml::StoryFrames chain = idml::StoryFrames::of_story(doc.model->story_by_self("u1"));
    const auto cells = idml::proxy::cells_of_chain(chain);
    const auto ids = idml::proxy::cell_pages(*doc.model, cells);
    using Id = std::pair<std::int32_t, std::int32_t>;
    EXPECT_EQ(ids, (std::vector<Id>{{1, 2147483647}, {2, -1}}));
    // Placement cells take the page information where it has an entry, the frame's key else.
    const auto placed = idml::proxy::placement_cells(cells, {ids[0]});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].page_key, 1);
    EXPECT_EQ(placed[1].page_key, ~1);
    EXPECT_EQ(placed[1].page_number, -1);
    const auto bands = idml::proxy::placement_bands(placed);
    EXPECT_DOUBLE_EQ(bands[1].bottom - bands[1].top, placed[1].height);
}

TEST(TableLayout, PageIdentitiesAreNeededByPageBoundRowsAndHeaders) {
    idml::TableModel t;
    EXPECT_EQ(t.stroke_order, "BestJoins");
    EXPECT_FALSE(idml::proxy::table_needs_pages(t));
    t.row_starts = {"Anywhere", "NextColumn"};
    EXPECT_FALSE(idml::proxy::table_needs_pages(t));
    for (const char* start : {"NextPage", "NextOddPage", "NextEvenPage"}) {
        idml::TableModel r;
        r.row_starts = {"Anywhere", start};
        EXPECT_TRUE(idml::proxy::table_needs_pages(r)) << start;
    }
    idml::TableModel header;
    header.header_break = idml::kBreakOncePerPage;
    EXPECT_TRUE(idml::proxy::table_needs_pages(header));
    idml::TableModel footer;
    footer.footer_break = idml::kBreakOncePerPage;
    EXPECT_TRUE(idml::proxy::table_needs_pages(footer));
}
