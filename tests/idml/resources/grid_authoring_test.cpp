// Grid element authoring: a frame's new or patched <GridDataInformation>, its applied font, and
// the "Layout Grid" preference edit with its template, no-op and refusals.

#include "idml/resources/grid_authoring.h"

#include <gtest/gtest.h>

#include "idml/package/package_transaction.h"
#include "tests/idml/resources/resource_fixture.h"

namespace idml {
namespace {

using qv::test::ResourceDoc;
using qv::test::FrameDoc;
using qv::test::kSpreadHead;
using qv::test::kSpreadTail;

// Runs frame_grid_author in its own transaction; commits on success, rolls back otherwise.
bool author(FrameDoc& doc, const GridDataPatch& patch, bool* changed, std::string* error) {
    return doc.edit([&](PackageTransaction& t) {
        return frame_grid_author(doc.package, t, doc.spread(), doc.frame_id(), patch, changed,
                                 error);
    });
}

const std::string kFrame =
    "\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<Properties />\n\t\t\t<TextFramePreference />"
    "\n\t\t\t<TextWrapPreference />\n\t\t</TextFrame>";

TEST(GridAuthoring, ANewFrameGridGoesBeforeTheFirstListedSibling) {
    FrameDoc doc(kFrame);
    GridDataPatch p;
    p.PointSize = 10;
    bool changed = false;
    std::string error;
    ASSERT_TRUE(author(doc, p, &changed, &error)) << error;
    EXPECT_TRUE(changed);
    EXPECT_EQ(doc.spread_text(),
              kSpreadHead +
                  "\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<Properties />"
                  "\n\t\t\t<GridDataInformation FontStyle=\"Regular\" PointSize=\"10\" "
                  "CharacterAki=\"0\" LineAki=\"9\" HorizontalScale=\"100\" VerticalScale=\"100\" "
                  "LineAlignment=\"LeftOrTopLineJustify\" GridAlignment=\"AlignEmCenter\" "
                  "CharacterAlignment=\"AlignEmCenter\" />"
                  "\n\t\t\t<TextFramePreference />\n\t\t\t<TextWrapPreference />\n\t\t</TextFrame>" +
                  kSpreadTail);
    // The same values again change nothing.
    ASSERT_TRUE(author(doc, p, &changed, &error));
    EXPECT_FALSE(changed);
}

TEST(GridAuthoring, ANewFrameGridWithAFontCarriesItsProperties) {
    FrameDoc doc("\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<Properties />\n\t\t</TextFrame>");
    GridDataPatch p;
    p.AppliedFont = "Minion Pro";
    p.GridView = "ZnViewEnum";
    bool changed = false;
    ASSERT_TRUE(author(doc, p, &changed, nullptr));
    EXPECT_EQ(doc.spread_text(),
              kSpreadHead +
                  "\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<Properties />"
                  "\n\t\t\t<GridDataInformation FontStyle=\"Regular\" PointSize=\"12\" "
                  "CharacterAki=\"0\" LineAki=\"9\" HorizontalScale=\"100\" VerticalScale=\"100\" "
                  "LineAlignment=\"LeftOrTopLineJustify\" GridAlignment=\"AlignEmCenter\" "
                  "CharacterAlignment=\"AlignEmCenter\" GridView=\"ZnViewEnum\">"
                  "\n\t\t\t\t<Properties>\n\t\t\t\t\t<AppliedFont type=\"string\">Minion Pro"
                  "</AppliedFont>\n\t\t\t\t</Properties>\n\t\t\t</GridDataInformation>"
                  "\n\t\t</TextFrame>" +
                  kSpreadTail);
}

TEST(GridAuthoring, PatchingAnExistingGridKeepsItsFontInPlace) {
    FrameDoc doc(
        "\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<GridDataInformation PointSize=\"12\">"
        "\n\t\t\t\t<Properties>\n\t\t\t\t\t<Leading type=\"unit\">1</Leading>"
        "\n\t\t\t\t\t<AppliedFont type=\"string\">A</AppliedFont>\n\t\t\t\t\t<Other />"
        "\n\t\t\t\t</Properties>\n\t\t\t</GridDataInformation>\n\t\t</TextFrame>");
    const std::string before = doc.spread_text();
    GridDataPatch p;
    p.PointSize = 12;  // already so
    p.AppliedFont = "B & C";
    bool changed = false;
    ASSERT_TRUE(author(doc, p, &changed, nullptr));
    EXPECT_TRUE(changed);
    std::string expected = before;
    expected.replace(expected.find(">A<"), 3, ">B &amp; C<");
    EXPECT_EQ(doc.spread_text(), expected);
}

TEST(GridAuthoring, APropertiesWithoutAFontGetsItAppended) {
    FrameDoc doc("\n\t\t<TextFrame Self=\"tf1\">\n\t\t\t<GridDataInformation>\n\t\t\t\t<Properties>"
                 "\n\t\t\t\t\t<Leading>1</Leading>\n\t\t\t\t</Properties>\n\t\t\t"
                 "</GridDataInformation>\n\t\t</TextFrame>");
    GridDataPatch p;
    p.AppliedFont = "Kozuka";
    ASSERT_TRUE(author(doc, p, nullptr, nullptr));
    EXPECT_NE(doc.spread_text().find("<Leading>1</Leading>\n\t\t\t\t\t<AppliedFont type=\"string\">"
                                     "Kozuka</AppliedFont>\n\t\t\t\t</Properties>"),
              std::string::npos)
        << doc.spread_text();
}

TEST(GridAuthoring, RefusalsOfTheFrameWriter) {
    FrameDoc self_closing("\n\t\t<TextFrame Self=\"tf1\" />");
    GridDataPatch p;
    p.PointSize = 10;
    std::string error;
    EXPECT_FALSE(author(self_closing, p, nullptr, &error));
    EXPECT_EQ(error, "idml: this element carries no children to write a grid into");

    FrameDoc doc(kFrame);
    PackageTransaction t = doc.package.begin("x");
    EXPECT_FALSE(frame_grid_author(doc.package, t, doc.spread(), 999999, p, nullptr, &error));
    EXPECT_EQ(error, "idml: the grid's owner is not addressable");
    bool changed = true;
    EXPECT_TRUE(frame_grid_author(doc.package, t, doc.spread(), doc.frame_id(), GridDataPatch{},
                                  &changed, &error));
    EXPECT_FALSE(changed) << "an empty patch writes nothing";
    t.rollback();
}

TEST(GridAuthoring, LayoutGridAuthorsItsTemplateThenAnswersNoOp) {
    ResourceDoc doc("\n\t<TextDefault />");
    const std::string before = doc.prefs();
    GridDataPatch p;
    p.PointSize = 12;  // the template's own value: the commit is still a change (the element)
    PrefEditResult r = layout_grid_apply(doc.package, p, "");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.label, "Layout Grid");
    EXPECT_NE(doc.prefs().find("<LayoutGridDataInformation FontStyle=\"Regular\" PointSize=\"12\""),
              std::string::npos);
    r = layout_grid_apply(doc.package, p, "");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.noop);
    EXPECT_EQ(r.label, "Layout Grid");
    EXPECT_EQ(r.error,
              "idml: this document's <LayoutGridDataInformation> already says exactly this");

    p.AppliedFont = "Kozuka Mincho";
    p.PointSize = 9.5;
    r = layout_grid_apply(doc.package, p, "Grid");
    ASSERT_TRUE(r.ok) << r.error;
    const GridDataInfo g = read_layout_grid_preference(doc.model());
    EXPECT_EQ(g.PointSize, 9.5);
    EXPECT_EQ(g.AppliedFont, "Kozuka Mincho");
    EXPECT_EQ(doc.steps(), 2u);
    ASSERT_TRUE(doc.package.undo());
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(doc.prefs(), before);
}

TEST(GridAuthoring, LayoutGridRefusesBeforeOpeningATransaction) {
    ResourceDoc doc("\n\t<TextDefault />");
    GridDataPatch view;
    view.GridView = "GridViewEnum";
    PrefEditResult r = layout_grid_apply(doc.package, view, "");
    EXPECT_EQ(r.error.rfind("idml: <LayoutGridDataInformation> declares only", 0), 0u);
    EXPECT_EQ(r.label, "");
    EXPECT_FALSE(r.noop);
    r = layout_grid_apply(doc.package, GridDataPatch{}, "");
    EXPECT_EQ(r.error, "idml: this grid change asks for nothing");
    EXPECT_EQ(doc.steps(), 0u);
    EXPECT_EQ(doc.prefs().find("LayoutGridDataInformation"), std::string::npos);
}

TEST(GridAuthoring, ElementTextUsesThePatchOverTheBase) {
    GridDataInfo base;
    base.AppliedFont = "Base Font";
    GridDataPatch p;
    p.CharacterCountSize = 9.21259842519685;
    EXPECT_EQ(grid_element_xml("StoryGridDataInformation", p, base, true, "\n\t"),
              "<StoryGridDataInformation FontStyle=\"Regular\" PointSize=\"12\" "
              "CharacterAki=\"0\" LineAki=\"9\" HorizontalScale=\"100\" VerticalScale=\"100\" "
              "LineAlignment=\"LeftOrTopLineJustify\" GridAlignment=\"AlignEmCenter\" "
              "CharacterAlignment=\"AlignEmCenter\" CharacterCountSize=\"9.21259842519685\">"
              "\n\t\t<Properties>\n\t\t\t<AppliedFont type=\"string\">Base Font</AppliedFont>"
              "\n\t\t</Properties>\n\t</StoryGridDataInformation>");
    EXPECT_EQ(applied_font_property_xml("A\"B"),
              "<AppliedFont type=\"string\">A&quot;B</AppliedFont>");
}

}  // namespace
}  // namespace idml
