// Frame grids of cells: which grid data a cell takes (frame, story, named grid, document and
// page defaults), when a story that is not a frame-grid story still gets one, the lattice in
// horizontal and vertical stories, and the two refusals.
#include "text/layout/frame_grid.h"

#include <gtest/gtest.h>

#include "tests/idml/model/model_test_package.h"
#include "text/layout/cell_area_attrs.h"

namespace fx = qv::test::modelfx;
using idml::proxy::FrameGrid;

namespace {

std::string grid_data(const std::string& attrs) {
    return "<GridDataInformation " + attrs + "/>";
}

struct GridStory {
    std::string frame_inner;     // inside the text frame
    std::string story_inner;     // inside the story, before its text
    std::string story_attrs;     // on the Story element
    std::string designmap_extra;  // NamedGrid elements
    std::string preferences;     // document defaults
};

struct FrameGridDoc : fx::Doc {
    explicit FrameGridDoc(const GridStory& s)
        : fx::Doc([&] {
              auto parts = fx::with("Spreads/Spread_sa.xml",
                                    fx::spread_part("sa", fx::page("pa1", 0) +
                                                              fx::item("TextFrame", "tf", 0, 0, 100,
                                                                       50, "1 0 0 1 10 10",
                                                                       s.frame_inner,
                                                                       " ParentStory=\"u1\"")));
              parts["Stories/Story_u1.xml"] =
                  std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs + ">\n<Story Self=\"u1\"" +
                  s.story_attrs + ">" + s.story_inner +
                  "<ParagraphStyleRange><CharacterStyleRange><Content>text</Content>"
                  "</CharacterStyleRange></ParagraphStyleRange></Story>\n</idPkg:Story>\n";
              parts["designmap.xml"] = fx::designmap(s.designmap_extra);
              parts["Resources/Preferences.xml"] = fx::preferences(s.preferences);
              return parts;
          }()) {}

    FrameGrid grid() {
        return idml::proxy::frame_grid_for_cell(*model, model->find_self("tf"),
                                                model->story_by_self("u1"), {});
    }
};

const std::string kGridStory = "<StoryPreference FrameType=\"FrameGridType\"/>";
const std::string kVerticalGridStory =
    "<StoryPreference FrameType=\"FrameGridType\" StoryOrientation=\"Vertical\"/>";
const std::string kLattice =
    "PointSize=\"10\" HorizontalScale=\"80\" VerticalScale=\"100\" CharacterAki=\"2\" "
    "LineAki=\"8\" GridAlignment=\"AlignEmTop\"";

}  // namespace

TEST(FrameGrid, SourcesLatticeAndRefusals) {
    struct Case {
        const char* name;
        GridStory story;
        std::string source;
        bool has_grid;
        double character_pitch, line_pitch, character_size;
        std::string refusal;
        std::string named_grid;
    };
    const std::string named =
        "<NamedGrid Self=\"NamedGrid/g1\" Name=\"Body\">" + grid_data(kLattice) + "</NamedGrid>";
    const Case cases[] = {
        {"no grid data anywhere", {}, "", false, 0, 0, 0, "", ""},
        {"horizontal lattice from the frame", {grid_data(kLattice), kGridStory}, "TextFrame", true,
         10, 18, 8, "", ""},
        {"vertical lattice from the frame", {grid_data(kLattice), kVerticalGridStory}, "TextFrame",
         true, 12, 16, 10, "", ""},
        {"frame data in a plain text story", {grid_data(kLattice)}, "TextFrame", true, 10, 18, 8,
         "", ""},
        {"story data over the document's", {"", grid_data(kLattice), "", "",
                                             "<LayoutGridDataInformation PointSize=\"20\"/>"},
         "Story", true, 10, 18, 8, "", ""},
        {"document default in a plain text story",
         {"", "", "", "", "<LayoutGridDataInformation PointSize=\"20\"/>"},
         "LayoutGridDataInformation", false, 0, 0, 0, "", ""},
        {"document default in a grid story",
         {"", kGridStory, "", "", "<LayoutGridDataInformation PointSize=\"20\"/>"},
         "LayoutGridDataInformation", true, 20, 29, 20, "", ""},
        {"story grid default before the layout default",
         {"", kGridStory, "", "",
          "<StoryGridDataInformation PointSize=\"11\" LineAki=\"1\"/>"
          "<LayoutGridDataInformation PointSize=\"20\"/>"},
         "StoryGridDataInformation", true, 11, 12, 11, "", ""},
        {"named grid by Self", {"", "", " AppliedNamedGrid=\"NamedGrid/g1\"", named},
         "NamedGrid", true, 10, 18, 8, "", "NamedGrid/g1"},
        {"named grid by Name", {"", "", " AppliedNamedGrid=\"Body\"", named}, "NamedGrid", true, 10,
         18, 8, "", "NamedGrid/g1"},
        {"named grid \"n\"", {"", "", " AppliedNamedGrid=\"n\"", named}, "", false, 0, 0, 0, "",
         ""},
        {"missing named grid, search goes on",
         {"", kGridStory, " AppliedNamedGrid=\"Gone\"", named,
          "<LayoutGridDataInformation PointSize=\"20\"/>"},
         "LayoutGridDataInformation", true, 20, 29, 20,
         "this story applies the named grid \"Gone\", which no <NamedGrid> in this document "
         "answers to",
         ""},
        {"negative line aki",
         {grid_data("PointSize=\"12\" CharacterAki=\"0\" LineAki=\"-12\" VerticalScale=\"100\"")},
         "TextFrame", false, 0, 0, 0,
         "this frame grid's cell is not a positive size (PointSize 12, CharacterAki 0, LineAki "
         "-12) — the copy composes on its own leading rather than on a lattice that divides by "
         "zero",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameGridDoc doc(c.story);
        const FrameGrid grid = doc.grid();
        EXPECT_EQ(grid.source, c.source);
        EXPECT_EQ(grid.has_grid, c.has_grid);
        EXPECT_EQ(grid.enabled, c.has_grid ? 1u : 0u);
        EXPECT_EQ(grid.refusal, c.refusal);
        EXPECT_EQ(grid.named_grid, c.named_grid);
        if (!c.has_grid) continue;
        EXPECT_DOUBLE_EQ(grid.character_pitch, c.character_pitch);
        EXPECT_DOUBLE_EQ(grid.line_pitch, c.line_pitch);
        EXPECT_DOUBLE_EQ(grid.character_size, c.character_size);
    }
}

TEST(FrameGrid, CellAreasTakeTheLatticeOfAGridStory) {
    FrameGridDoc doc({grid_data(kLattice), kGridStory});
    const idml::StoryModel story = doc.model->story_by_self("u1");
    idml::proxy::LayoutCell cell;
    cell.frame_ref = doc.model->find_self("tf");
    cell.width = 100;
    cell.height = 50;
    cell.spread_bounds = {10, 10, 100, 50};
    std::vector<svgscene::AreaAttrs> out;
    std::uint64_t wrapped = 0;
    idml::proxy::build_cell_area_attrs(*doc.model, {cell}, {}, false, nullptr, nullptr, {}, out,
                                       wrapped, nullptr, nullptr, false, true, &story, nullptr);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].layout_grid, (svgscene::AreaLayoutGrid{true, 10, 18, 8, 2}));
    // Without the story handle no frame grid is looked for.
    idml::proxy::build_cell_area_attrs(*doc.model, {cell}, {}, false, nullptr, nullptr, {}, out,
                                       wrapped, nullptr, nullptr, false, true, nullptr, nullptr);
    EXPECT_FALSE(out[0].layout_grid.on);
}
