// Grid preferences and UI colours: reading with IDML's defaults, the colour property forms,
// applying a change as one undo step, no-ops and refusals.

#include "idml/resources/grid_preferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "idml/package/preference_authoring.h"
#include "tests/idml/resources/resource_fixture.h"

namespace idml {
namespace {

using qv::test::ResourceDoc;

TEST(UiColours, LookupsByNameAndByRgb) {
    std::uint8_t r = 1, g = 2, b = 3;
    EXPECT_TRUE(ui_colour_rgb("GridGreen", r, g, b));
    EXPECT_EQ(r, 102);
    EXPECT_EQ(g, 164);
    EXPECT_EQ(b, 74);
    r = 1, g = 2, b = 3;
    EXPECT_FALSE(ui_colour_rgb("gridgreen", r, g, b));
    EXPECT_EQ(r, 1) << "untouched";
    EXPECT_EQ(ui_colour_name_for_rgb(102, 164, 74), "GridGreen");
    EXPECT_EQ(ui_colour_name_for_rgb(1, 2, 3), "");
}

TEST(UiColours, PropertyFormsReadAsTheyAreWritten) {
    const svgscene::Node list = parse_detached_element(
        "<GridPreference><Properties><GridColor type=\"list\"><ListItem type=\"double\">0"
        "</ListItem><ListItem type=\"double\">128.4</ListItem><ListItem type=\"double\">300"
        "</ListItem></GridColor></Properties></GridPreference>");
    UiColourRef c = read_ui_colour_property(list, "GridColor", std::string("LightGray"));
    EXPECT_TRUE(c.present);
    EXPECT_TRUE(c.resolved);
    EXPECT_EQ(c.red, 0);
    EXPECT_EQ(c.green, 128);
    EXPECT_EQ(c.blue, 255);
    EXPECT_EQ(c.text, "0 128.4 300");

    for (const char* items : {"<ListItem>1</ListItem><ListItem>2</ListItem>",
                              "<ListItem>1</ListItem><ListItem>2</ListItem><ListItem>x</ListItem>"}) {
        const svgscene::Node bad = parse_detached_element(
            std::string("<G><Properties><GridColor type=\"list\">") + items +
            "</GridColor></Properties></G>");
        c = read_ui_colour_property(bad, "GridColor", std::string("LightGray"));
        EXPECT_TRUE(c.present);
        EXPECT_FALSE(c.resolved);
        EXPECT_EQ(c.text, "");
    }

    const svgscene::Node named = parse_detached_element(
        "<Layer><Properties><LayerColor type=\"enumeration\">Magenta</LayerColor></Properties>"
        "</Layer>");
    EXPECT_EQ(layer_colour_hex(named), "#ec008c");
    EXPECT_EQ(layer_colour_name(named), "Magenta");
    const svgscene::Node unknown = parse_detached_element(
        "<Layer><Properties><LayerColor type=\"enumeration\">Mauve</LayerColor></Properties>"
        "</Layer>");
    c = read_ui_colour_property(unknown, "LayerColor", std::nullopt);
    EXPECT_TRUE(c.present);
    EXPECT_FALSE(c.resolved);
    EXPECT_EQ(c.text, "Mauve");
    EXPECT_EQ(layer_colour_hex(unknown), "");
    EXPECT_EQ(layer_colour_name(unknown), "Mauve");
    const svgscene::Node rgb = parse_detached_element(
        "<Layer><Properties><LayerColor type=\"list\"><ListItem>1</ListItem><ListItem>2"
        "</ListItem><ListItem>255</ListItem></LayerColor></Properties></Layer>");
    EXPECT_EQ(layer_colour_hex(rgb), "#0102ff");
    EXPECT_EQ(layer_colour_name(rgb), "");
}

TEST(GridPreferences, DefaultsWhenTheElementIsMissing) {
    ResourceDoc doc("\n\t<TextDefault />");
    const GridPreferences g = read_grid_preference(doc.model());
    EXPECT_FALSE(g.present);
    EXPECT_FALSE(g.document_grid_shown);
    EXPECT_FALSE(g.document_grid_snap);
    EXPECT_EQ(g.horizontal_gridline_division, 72);
    EXPECT_EQ(g.vertical_subdivisions, 8);
    EXPECT_TRUE(g.grids_in_back);
    EXPECT_EQ(g.baseline_start, 36);
    EXPECT_EQ(g.baseline_division, 12);
    EXPECT_EQ(g.baseline_view_threshold, 75);
    EXPECT_EQ(g.baseline_relative_option, "TopOfPageOfBaselineGridRelativeOption");
    EXPECT_FALSE(g.relative_to_margin());
    EXPECT_FALSE(g.grid_colour.present);
    EXPECT_TRUE(g.grid_colour.resolved);
    EXPECT_EQ(g.grid_colour.text, "LightGray");
    EXPECT_EQ(g.grid_colour.red, 198);
    EXPECT_EQ(g.baseline_colour.text, "LightBlue");
    EXPECT_EQ(g.baseline_colour.blue, 229);
}

TEST(GridPreferences, AttributesReadWithTheirDefaults) {
    ResourceDoc doc(
        "\n\t<GridPreference DocumentGridShown=\"1\" DocumentGridSnapto=\"True\" "
        "HorizontalGridSubdivision=\"7.9\" VerticalGridSubdivision=\"1e300\" GridsInBack=\"\" "
        "BaselineStart=\"abc\" BaselineDivision=\" 14 \" BaselineGridRelativeOption=\"\" "
        "BaselineViewThreshold=\"nan\" />");
    const GridPreferences g = read_grid_preference(doc.model());
    EXPECT_TRUE(g.present);
    EXPECT_TRUE(g.document_grid_shown);
    EXPECT_FALSE(g.document_grid_snap) << "only true or 1";
    EXPECT_EQ(g.horizontal_subdivisions, 7);
    EXPECT_EQ(g.vertical_subdivisions, 8) << "no int holds it";
    EXPECT_TRUE(g.grids_in_back) << "empty gives the default";
    EXPECT_EQ(g.baseline_start, 36);
    EXPECT_EQ(g.baseline_division, 14);
    EXPECT_EQ(g.baseline_relative_option, "TopOfPageOfBaselineGridRelativeOption");
}

TEST(GridPreferences, RefusalsComeBeforeAnyTransaction) {
    ResourceDoc doc("\n\t<GridPreference BaselineDivision=\"12\" />");
    struct Case {
        GridPreferencePatch patch;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Case> cases(6);
    cases[0].patch.BaselineDivision = 0.5;
    cases[0].text = "idml: the baseline grid increment must be between 1 and 8640 (this document "
                    "was asked for 0.5)";
    cases[1].patch.BaselineStart = inf;
    cases[1].text = "idml: the baseline grid start must be a number";
    cases[2].patch.GridColor = "lightgray";
    cases[2].text = "idml: \"lightgray\" is not an InDesign UI colour";
    cases[3].patch.BaselineGridRelativeOption = "TopOfSpread";
    cases[3].text = "idml: \"TopOfSpread\" is not one of IDML's baseline grid origins";
    cases[4].patch.HorizontalGridSubdivision = 0;
    cases[4].patch.VerticalGridlineDivision = std::nan("");
    cases[4].text = "idml: the vertical gridline division must be a number";
    cases[5].patch.BaselineColor = "Puce";
    cases[5].text = "idml: \"Puce\" is not an InDesign UI colour";
    for (const Case& c : cases) {
        const PrefEditResult r = grid_options_apply(doc.package, c.patch, "");
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.noop);
        EXPECT_EQ(r.label, "");
        EXPECT_EQ(r.error, c.text);
    }
    EXPECT_EQ(doc.steps(), 0u);

    ResourceDoc none("\n\t<TextDefault />");
    GridPreferencePatch p;
    p.GridsInBack = false;
    EXPECT_EQ(grid_options_apply(none.package, p, "").error,
              "idml: this document has no <GridPreference> to change");
}

TEST(GridPreferences, ClosedRangesAcceptTheirBounds) {
    ResourceDoc doc("\n\t<GridPreference />");
    GridPreferencePatch p;
    p.BaselineViewThreshold = 4000;
    p.HorizontalGridlineDivision = 0.01;
    p.BaselineStart = 0;
    const PrefEditResult r = grid_options_apply(doc.package, p, "");
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.label, "Grid Preferences");
    const GridPreferences g = read_grid_preference(doc.model());
    EXPECT_EQ(g.baseline_view_threshold, 4000);
    EXPECT_EQ(g.horizontal_gridline_division, 0.01);
}

TEST(GridPreferences, ApplyingWritesOneUndoStepAndRepeatingIsANoOp) {
    const std::string body =
        "\n\t<GridPreference DocumentGridShown=\"false\" BaselineDivision=\"12\">"
        "\n\t\t<Properties>\n\t\t\t<GridColor type=\"list\"><ListItem type=\"double\">0</ListItem>"
        "<ListItem type=\"double\">128.4</ListItem><ListItem type=\"double\">300</ListItem>"
        "</GridColor>\n\t\t\t<BaselineColor type=\"enumeration\">LightBlue</BaselineColor>"
        "\n\t\t</Properties>\n\t</GridPreference>";
    ResourceDoc doc(body);
    const std::string before = doc.prefs();
    GridPreferencePatch p;
    p.DocumentGridShown = true;
    p.BaselineDivision = 14.5;
    p.BaselineGridRelativeOption = "TopOfMarginOfBaselineGridRelativeOption";
    p.GridColor = "LightGray";
    p.BaselineColor = "LightBlue";  // already stored: nothing written for it
    PrefEditResult r = grid_options_apply(doc.package, p, "Grids");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.label, "Grids");
    EXPECT_EQ(doc.steps(), 1u);
    EXPECT_EQ(doc.prefs(),
              qv::test::kPrefsHead +
                  "\n\t<GridPreference DocumentGridShown=\"true\" BaselineDivision=\"14.5\" "
                  "BaselineGridRelativeOption=\"TopOfMarginOfBaselineGridRelativeOption\">"
                  "\n\t\t<Properties>\n\t\t\t<GridColor type=\"enumeration\">LightGray</GridColor>"
                  "\n\t\t\t<BaselineColor type=\"enumeration\">LightBlue</BaselineColor>"
                  "\n\t\t</Properties>\n\t</GridPreference>" + qv::test::kPrefsTail);
    EXPECT_TRUE(read_grid_preference(doc.model()).relative_to_margin());

    r = grid_options_apply(doc.package, p, "Grids");
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.noop);
    EXPECT_EQ(r.label, "Grids");
    EXPECT_EQ(r.error, "idml: the document already has these grid preferences");
    EXPECT_EQ(doc.steps(), 1u);
    r = grid_options_apply(doc.package, GridPreferencePatch{}, "");
    EXPECT_TRUE(r.noop);
    EXPECT_EQ(r.label, "Grid Preferences");

    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(doc.prefs(), before);
}

TEST(GridPreferences, BothColoursOnASelfClosingElementMakeOneOpenedElement) {
    ResourceDoc doc("\n\t<GridPreference GridsInBack=\"true\" />\n\t<TextDefault />");
    const std::string before = doc.prefs();
    GridPreferencePatch p;
    p.GridColor = "Red";
    p.BaselineColor = "GridBlue";
    const PrefEditResult r = grid_options_apply(doc.package, p, "");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(doc.steps(), 1u);
    EXPECT_EQ(doc.prefs(),
              qv::test::kPrefsHead +
                  "\n\t<GridPreference GridsInBack=\"true\">\n\t\t<Properties>"
                  "\n\t\t\t<GridColor type=\"enumeration\">Red</GridColor>"
                  "\n\t\t\t<BaselineColor type=\"enumeration\">GridBlue</BaselineColor>"
                  "\n\t\t</Properties>\n\t</GridPreference>\n\t<TextDefault />" +
                  qv::test::kPrefsTail);
    const GridPreferences g = read_grid_preference(doc.model());
    EXPECT_TRUE(g.grid_colour.present);
    EXPECT_EQ(g.grid_colour.red, 237);
    EXPECT_EQ(g.baseline_colour.text, "GridBlue");
    ASSERT_TRUE(doc.package.undo());
    EXPECT_EQ(doc.prefs(), before);
}

}  // namespace
}  // namespace idml

namespace idml {
namespace {

TEST(UiColours, LayerHandlesAnswerTheirColour) {
    qv::test::ResourceDoc doc(
        "",
        "\n\t<Layer Self=\"l1\" Name=\"A\"><Properties><LayerColor type=\"enumeration\">Magenta"
        "</LayerColor></Properties></Layer>\n\t<Layer Self=\"l2\" Name=\"B\"><Properties>"
        "<LayerColor type=\"list\"><ListItem>0</ListItem><ListItem>84</ListItem><ListItem>166"
        "</ListItem></LayerColor></Properties></Layer>");
    const auto layers = doc.model().layers();
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0].layer_colour_hex(), "#ec008c");
    EXPECT_EQ(layers[0].layer_colour_name(), "Magenta");
    EXPECT_EQ(layers[1].layer_colour_hex(), "#0054a6");
    EXPECT_EQ(layers[1].layer_colour_name(), "");
    EXPECT_EQ(PageItemModel{}.layer_colour_hex(), "");
}

}  // namespace
}  // namespace idml
