// Table placement and cell pages from committed story layouts: drawn, overset and exhausted
// tables, nested tables and their host cells, the story's last frame, and the page under a
// cell's centre (repeated copies giving way, page edges included, the pasteboard on no page).
#include "projection/text/table_placement.h"

#include <gtest/gtest.h>

#include "projection/spreads/proxy_projector.h"
#include "tests/projection/text/table_docs.h"

namespace proxy = idml::proxy;
namespace tf = qv::test::tablefx;

namespace {

proxy::StoryLayout story(const std::string& self, std::vector<std::string> frames) {
    proxy::StoryLayout s;
    s.composed = true;
    s.story_self = self;
    for (const std::string& f : frames) {
        proxy::FrameLayout frame;
        frame.frame_self = f;
        s.frames.push_back(frame);
    }
    if (!s.frames.empty()) s.frames.back().is_last = true;
    return s;
}

}  // namespace

TEST(TablePlacement, TablesNestedOversetAndUnknown) {
    proxy::StoryLayout a = story("u1", {"f1", "f2", "f3"});
    proxy::TableLayout three = tf::grid("t3", 1, 3);
    three.chunks.resize(3);
    proxy::TableLayout gone = tf::grid("tgone", 1, 1);
    gone.chunks.clear();
    gone.overset = true;
    gone.overset_before = true;
    gone.reason = "no frame left";
    proxy::TableLayout host = tf::grid("thost", 2, 1);
    proxy::TableLayout inner = tf::grid("tin", 1, 1);
    proxy::TableLayout innermost = tf::grid("tdeep", 1, 1);
    inner.cells[0].nested_tables.push_back(innermost);
    host.cells[1].nested_tables.push_back(inner);
    a.tables = {three, gone, host};
    // A story that is not composed is invisible, even when it holds the table.
    proxy::StoryLayout hidden = story("u0", {"f9"});
    hidden.composed = false;
    hidden.tables = {tf::grid("t3", 1, 1)};
    const proxy::CommittedLayouts layouts{&hidden, &a};

    const auto p3 = proxy::table_placement_in(layouts, "t3");
    EXPECT_TRUE(p3.found && p3.drawn && !p3.nested);
    EXPECT_EQ(p3.portions, 3);
    EXPECT_EQ(p3.story, "u1");
    EXPECT_EQ(p3.frame, "f3");

    const auto pg = proxy::table_placement_in(layouts, "tgone");
    EXPECT_TRUE(pg.found && !pg.drawn && pg.overset && pg.exhausted);
    EXPECT_EQ(pg.portions, 0);
    EXPECT_EQ(pg.diagnosis, "no frame left");

    const auto pin = proxy::table_placement_in(layouts, "tin");
    EXPECT_TRUE(pin.nested);
    EXPECT_EQ(pin.host_cell, "thostc0_1");
    EXPECT_EQ(proxy::table_placement_in(layouts, "tdeep").host_cell, "tinc0_0");

    // The projector answers from its committed layouts.
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    projector.set_story_layout(a);
    EXPECT_EQ(projector.table_placement("t3").portions, 3);
    EXPECT_EQ(projector.table_placement("tin").host_cell, "thostc0_1");

    for (const char* name : {"", "nope"}) {
        const auto none = proxy::table_placement_in(layouts, name);
        EXPECT_FALSE(none.found);
        EXPECT_TRUE(none.story.empty() && none.frame.empty());
    }
}

TEST(TablePlacement, CellPages) {
    // Two spreads of one 600 x 800 page each; frame f1 on the first, f2 on the second, f3 on
    // the pasteboard.
    auto spec = tf::palette_doc(
        "<TextFrame Self=\"f1\" ItemLayer=\"l1\" ParentStory=\"u1\" ItemTransform=\"1 0 0 1 0 0\"/>"
        "<TextFrame Self=\"f3\" ItemLayer=\"l1\" ParentStory=\"u1\" ItemTransform=\"1 0 0 1 -5000 0\"/>");
    qv::test::projfx::SpreadSpec second;
    second.self = "sp2";
    second.transform = "1 0 0 1 0 1000";  // spreads are placed one below the other
    second.body = qv::test::projfx::page("pg2", 0, 0, 600, 800) +
                  "<TextFrame Self=\"f2\" ItemLayer=\"l1\" ParentStory=\"u1\" ItemTransform=\"1 0 0 1 0 0\"/>";
    spec.spreads.push_back(second);
    qv::test::projfx::Doc doc(spec);

    proxy::StoryLayout s = story("u1", {"f1", "f2", "f3"});
    proxy::TableLayout t = tf::grid("t", 1, 1);
    auto add = [&](const std::string& self, int frame, double x, double y, bool repeated) {
        proxy::TableCellLayout c = tf::cell(self, 0, 0, x, y, 10, 10);
        c.area_frame = frame;
        c.repeated = repeated;
        t.cells.push_back(c);
    };
    add("hdr", 1, 10, 10, true);   // the repeated copy comes first in the list
    add("hdr", 0, 10, 10, false);  // its first occurrence, on page 0
    add("edge", 1, 595, 795, false);  // centre exactly on the page's corner
    add("paste", 2, 0, 0, false);
    add("badframe", 7, 0, 0, false);
    proxy::TableLayout nested = tf::grid("n", 1, 1);
    nested.cells[0].self = "deep";
    nested.cells[0].area_frame = 0;
    t.cells[0].nested_tables.push_back(nested);
    s.tables.push_back(t);
    const proxy::CommittedLayouts layouts{&s};

    const struct {
        const char* cell;
        std::int32_t page;
    } cases[] = {{"hdr", 0}, {"edge", 1}, {"paste", -1}, {"badframe", -1},
                 {"deep", -1}, {"", -1}, {"nope", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(proxy::cell_page_index_in(*doc.model, layouts, c.cell), c.page);
    }
    proxy::ProxyProjector projector{proxy::ProjectOptions{}};
    projector.set_story_layout(s);
    EXPECT_EQ(projector.cell_page_index(*doc.model, "edge"), 1);
}
