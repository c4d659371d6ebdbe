// CJK grid preferences: reading with defaults, the checks, authoring the template, writing the
// colour, rounding the nth cell, and the no-op.

#include "idml/resources/cjk_grid_preferences.h"

#include <gtest/gtest.h>

#include "tests/idml/resources/resource_fixture.h"

namespace idml {
namespace {

using qv::test::ResourceDoc;

TEST(CjkGridPreferences, ReadingWithDefaults) {
    ResourceDoc none("\n\t<TextDefault />");
    CjkGridPrefs p = read_cjk_grid_preference(none.model());
    EXPECT_FALSE(p.present);
    EXPECT_TRUE(p.ShowAllFrameGrids);
    EXPECT_EQ(p.MinimumScale, 50);
    EXPECT_EQ(p.ColorEveryNthCell, 10);
    EXPECT_FALSE(p.LayoutGridColorIndex.present);
    EXPECT_TRUE(p.LayoutGridColorIndex.resolved);
    EXPECT_EQ(p.LayoutGridColorIndex.text, "GridGreen");
    EXPECT_EQ(p.LayoutGridColorIndex.red, 102);

    ResourceDoc doc("\n\t<CjkGridPreference ColorEveryNthCell=\"7.9\" ShowAllFrameGrids=\"True\" "
                    "ICFMode=\"1\" MinimumScale=\"x\" />");
    p = read_cjk_grid_preference(doc.model());
    EXPECT_TRUE(p.present);
    EXPECT_EQ(p.ColorEveryNthCell, 7);
    EXPECT_FALSE(p.ShowAllFrameGrids) << "only true or 1";
    EXPECT_TRUE(p.ICFMode);
    EXPECT_EQ(p.MinimumScale, 50);
    ResourceDoc odd("\n\t<CjkGridPreference ColorEveryNthCell=\"abc\" ShowAllFrameGrids=\"\" />");
    p = read_cjk_grid_preference(odd.model());
    EXPECT_EQ(p.ColorEveryNthCell, 10);
    EXPECT_TRUE(p.ShowAllFrameGrids);
}

TEST(CjkGridPreferences, RefusalsLeaveThePackageAlone) {
    ResourceDoc doc("\n\t<TextDefault />");
    const auto refusal = [&](auto fill) {
        CjkGridPatch p;
        fill(p);
        const PrefEditResult r = cjk_grid_preference_apply(doc.package, p, "");
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.noop);
        EXPECT_EQ(r.label, "");
        return r.error;
    };
    EXPECT_EQ(refusal([](CjkGridPatch&) {}), "idml: this grid view change asks for nothing");
    EXPECT_EQ(refusal([](CjkGridPatch& p) { p.MinimumScale = 4000.5; }),
              "idml: the grid view threshold must be between 5 and 4000 (this document was asked "
              "for 4000.5)");
    EXPECT_EQ(refusal([](CjkGridPatch& p) { p.MinimumScale = 4.99; }),
              "idml: the grid view threshold must be between 5 and 4000 (this document was asked "
              "for 4.99)");
    EXPECT_EQ(refusal([](CjkGridPatch& p) { p.ColorEveryNthCell = 0.5; }),
              "idml: \"colour every nth cell\" must be between 1 and 1000 (this document was "
              "asked for 0.5)");
    EXPECT_EQ(refusal([](CjkGridPatch& p) { p.LayoutGridColorIndex = "gridgreen"; }),
              "idml: \"gridgreen\" is not an InDesign UI colour");
    EXPECT_EQ(doc.steps(), 0u);
    EXPECT_EQ(doc.prefs().find("CjkGridPreference"), std::string::npos);
}

TEST(CjkGridPreferences, ApplyingAuthorsTheTemplateAndRepeatingIsANoOp) {
    ResourceDoc doc("\n\t<TextDefault />");
    const std::string before = doc.prefs();
    CjkGridPatch p;
    p.ShowAllFrameGrids = true;  // the template's value: the commit still adds the element
    p.ColorEveryNthCell = 999.5;
    p.MinimumScale = 5;
    p.LayoutGridColorIndex = "White";
    PrefEditResult r = cjk_grid_preference_apply(doc.package, p, "");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.label, "CJK Grid Preferences");
    const CjkGridPrefs read = read_cjk_grid_preference(doc.model());
    EXPECT_EQ(read.ColorEveryNthCell, 1000);
    EXPECT_EQ(read.MinimumScale, 5);
    EXPECT_EQ(read.LayoutGridColorIndex.text, "White");
    EXPECT_TRUE(read.LayoutGridColorIndex.present);
    EXPECT_NE(doc.prefs().find("ColorEveryNthCell=\"1000\""), std::string::npos);
    EXPECT_NE(doc.prefs().find("\n\t\t\t<LayoutGridColorIndex type=\"enumeration\">White"
                               "</LayoutGridColorIndex>\n\t\t</Properties>"),
              std::string::npos)
        << doc.prefs();

    r = cjk_grid_preference_apply(doc.package, p, "");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.noop);
    EXPECT_EQ(r.label, "CJK Grid Preferences");
    EXPECT_EQ(r.error, "idml: the document already has these CJK grid preferences");
    EXPECT_EQ(doc.steps(), 1u);
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(doc.prefs(), before);
}

TEST(CjkGridPreferences, RoundingAndAListColourReplacedByAName) {
    ResourceDoc doc(
        "\n\t<CjkGridPreference ColorEveryNthCell=\"10\">\n\t\t<Properties>"
        "\n\t\t\t<LayoutGridColorIndex type=\"list\"><ListItem>102</ListItem><ListItem>164"
        "</ListItem><ListItem>74</ListItem></LayoutGridColorIndex>\n\t\t</Properties>"
        "\n\t</CjkGridPreference>");
    CjkGridPatch p;
    p.ColorEveryNthCell = 2.4;
    p.LayoutGridColorIndex = "GridGreen";
    ASSERT_TRUE(cjk_grid_preference_apply(doc.package, p, "Grid View").ok);
    EXPECT_EQ(doc.prefs(),
              qv::test::kPrefsHead +
                  "\n\t<CjkGridPreference ColorEveryNthCell=\"2\">\n\t\t<Properties>"
                  "\n\t\t\t<LayoutGridColorIndex type=\"enumeration\">GridGreen"
                  "</LayoutGridColorIndex>\n\t\t</Properties>\n\t</CjkGridPreference>" +
                  qv::test::kPrefsTail);
    p.LayoutGridColorIndex.reset();
    p.ColorEveryNthCell = 2.5;
    ASSERT_TRUE(cjk_grid_preference_apply(doc.package, p, "").ok);
    EXPECT_EQ(read_cjk_grid_preference(doc.model()).ColorEveryNthCell, 3);
}

}  // namespace
}  // namespace idml
