// Layout grid data: reading each carrier with its defaults, the cell geometry, and the checks of
// a requested change.

#include "idml/resources/grid_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "idml/package/preference_authoring.h"
#include "tests/idml/resources/resource_fixture.h"

namespace idml {
namespace {

svgscene::Node element(const std::string& xml) { return parse_detached_element(xml); }

TEST(GridData, ReadingKeepsDefaultsForWhatCannotBeRead) {
    GridDataInfo g = read_grid_element(
        element("<GridDataInformation PointSize=\"abc\" FontStyle=\"\" LineAki=\"4\" "
                "CharacterCountSize=\" 8 \" GridView=\"ZnViewEnum\" />"),
        true, "GridDataInformation");
    EXPECT_TRUE(g.present);
    EXPECT_EQ(g.element, "GridDataInformation");
    EXPECT_EQ(g.PointSize, 12);
    EXPECT_EQ(g.FontStyle, "Regular");
    EXPECT_EQ(g.LineAki, 4);
    EXPECT_TRUE(g.with_alignment);
    EXPECT_TRUE(g.count_size_set);
    EXPECT_EQ(g.CharacterCountSize, 8);
    EXPECT_TRUE(g.grid_view_set);
    EXPECT_EQ(g.GridView, "ZnViewEnum");
    EXPECT_FALSE(g.count_location_set);

    g = read_grid_element(element("<G CharacterCountSize=\"8pt\" />"), true, "G");
    EXPECT_FALSE(g.count_size_set);
    EXPECT_NEAR(g.CharacterCountSize, 9.21259842519685, 1e-15);

    // A layout grid reads no alignment fields.
    const svgscene::Node owner = element(
        "<Preferences><LayoutGridDataInformation GridView=\"ZnViewEnum\" PointSize=\"10\" />"
        "</Preferences>");
    g = read_grid_child(owner, "LayoutGridDataInformation");
    EXPECT_TRUE(g.present);
    EXPECT_FALSE(g.with_alignment);
    EXPECT_FALSE(g.grid_view_set);
    EXPECT_EQ(g.GridView, "GridViewEnum");
    EXPECT_EQ(g.PointSize, 10);
    EXPECT_FALSE(read_grid_child(owner, "GridDataInformation").present);
}

TEST(GridData, AppliedFontFromAppliedFontOrFont) {
    EXPECT_EQ(read_grid_element(element("<G><Properties><Font type=\"string\">Kozuka</Font>"
                                        "</Properties></G>"),
                                false, "G")
                  .AppliedFont,
              "Kozuka");
    EXPECT_EQ(read_grid_element(element("<G><Properties><Font>Kozuka</Font><AppliedFont>"
                                        "Minion &amp; Co</AppliedFont></Properties></G>"),
                                false, "G")
                  .AppliedFont,
              "Minion & Co");
}

TEST(GridData, PageGridsAndPreferences) {
    const PageGridInfo page = read_page_grid(
        element("<Page GridStartingPoint=\"TopInside\" UseMasterGrid=\"false\"><GridDataInformation "
                "PointSize=\"9\" /></Page>"));
    EXPECT_TRUE(page.grid.present);
    EXPECT_TRUE(page.grid.with_alignment);
    EXPECT_EQ(page.grid.PointSize, 9);
    EXPECT_EQ(page.GridStartingPoint, "TopInside");
    EXPECT_FALSE(page.UseMasterGrid);
    const PageGridInfo bare = read_page_grid(element("<Page />"));
    EXPECT_FALSE(bare.grid.present);
    EXPECT_EQ(bare.GridStartingPoint, "TopOutside");
    EXPECT_TRUE(bare.UseMasterGrid);

    qv::test::ResourceDoc doc(
        "\n\t<LayoutGridDataInformation PointSize=\"11\" LineAlignment=\"CenterLineAlign\" />"
        "\n\t<StoryGridDataInformation LineAlignment=\"CenterLineAlign\" />");
    const GridDataInfo layout = read_layout_grid_preference(doc.model());
    EXPECT_TRUE(layout.present);
    EXPECT_EQ(layout.PointSize, 11);
    EXPECT_EQ(layout.LineAlignment, "LeftOrTopLineJustify");
    const GridDataInfo story = read_story_grid_preference(doc.model());
    EXPECT_EQ(story.LineAlignment, "CenterLineAlign");
    qv::test::ResourceDoc empty("");
    EXPECT_FALSE(read_layout_grid_preference(empty.model()).present);
}

TEST(GridData, CellGeometry) {
    GridDataInfo g;
    g.PointSize = 10;
    g.HorizontalScale = 80;
    g.VerticalScale = 120;
    EXPECT_DOUBLE_EQ(g.cell_along(true), 12);
    EXPECT_DOUBLE_EQ(g.cell_across(true), 8);
    EXPECT_DOUBLE_EQ(g.cell_along(false), 8);
    EXPECT_DOUBLE_EQ(g.line_pitch(false), 12 + 9);
    EXPECT_TRUE(g.is_usable(false));

    GridDataInfo cancelled;
    cancelled.HorizontalScale = 50;
    cancelled.CharacterAki = -6;
    EXPECT_EQ(cancelled.character_pitch(false), 0);
    EXPECT_FALSE(cancelled.is_usable(false));
    GridDataInfo nan;
    nan.VerticalScale = std::nan("");
    EXPECT_FALSE(nan.is_usable(false));
}

TEST(GridData, PatchChecksInOrder) {
    struct Case {
        GridDataPatch patch;
        bool layout;
        std::string text;
    };
    std::vector<Case> cases;
    auto add = [&](bool layout, std::string text, auto fill) {
        Case c{{}, layout, std::move(text)};
        fill(c.patch);
        cases.push_back(std::move(c));
    };
    add(false, "idml: a grid's point size must be greater than zero (this document was asked for -1)",
        [](GridDataPatch& p) { p.PointSize = -1; p.HorizontalScale = 5000; });
    add(false,
        "idml: the grid horizontal scale must be between 1 and 1000 (this document was asked for "
        "0.5)",
        [](GridDataPatch& p) { p.HorizontalScale = 0.5; });
    add(false, "", [](GridDataPatch& p) { p.CharacterAki = -20; });
    add(false, "idml: this character aki cancels the grid cell it spaces",
        [](GridDataPatch& p) { p.CharacterAki = -20; p.PointSize = 12; });
    add(false, "idml: this line aki cancels the grid row it spaces",
        [](GridDataPatch& p) { p.LineAki = -12; p.PointSize = 12; });
    add(false, "idml: a grid's font style cannot be empty", [](GridDataPatch& p) { p.FontStyle = ""; });
    add(false, "", [](GridDataPatch& p) { p.GridAlignment = "None"; });
    add(false, "idml: \"None\" is not one of IDML's character alignments",
        [](GridDataPatch& p) { p.CharacterAlignment = "None"; });
    add(false, "idml: \"gridviewenum\" is not one of IDML's grid view settings",
        [](GridDataPatch& p) { p.GridView = "gridviewenum"; });
    add(false, "idml: \"Middle\" is not one of IDML's character count locations",
        [](GridDataPatch& p) { p.CharacterCountLocation = "Middle"; });
    add(false, "idml: the character count size must be greater than zero",
        [](GridDataPatch& p) { p.CharacterCountSize = std::nan(""); });
    add(false, "idml: the grid vertical scale must be between 1 and 1000 (this document was asked "
               "for 0)",
        [](GridDataPatch& p) { p.VerticalScale = std::nan(""); });
    for (const Case& c : cases) EXPECT_EQ(validate_grid_patch(c.patch, c.layout), c.text);

    GridDataPatch view;
    view.GridView = "GridViewEnum";
    const std::string layout_text = validate_grid_patch(view, true);
    EXPECT_EQ(layout_text,
              "idml: <LayoutGridDataInformation> declares only FontStyle, PointSize, "
              "CharacterAki, LineAki, HorizontalScale and VerticalScale \u2014 a layout grid "
              "rules the page and does not align copy, so LineAlignment / GridAlignment / "
              "CharacterAlignment / GridView / CharacterCountLocation / CharacterCountSize are "
              "refused by name rather than written into an element with nowhere to keep them");
    EXPECT_TRUE(view.any());
    EXPECT_TRUE(view.touches_alignment());
    EXPECT_FALSE(GridDataPatch{}.any());
}

}  // namespace
}  // namespace idml
