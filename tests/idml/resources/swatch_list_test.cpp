// The ordered swatch list and the stroke styles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idml/resources/stroke_styles.h"
#include "idml/resources/swatch_list.h"
#include "tests/idml/resources/resources_test_doc.h"

namespace {

using qv::test::modelfx::Doc;
using namespace qv::test::resfx;

const std::string kSwatches =
    "\t<Swatch Self=\"Swatch/None\" Name=\"None\"/>\n"
    "\t<Color Self=\"Color/Black\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 0 0 100\" "
    "Name=\"Black\" SwatchColorGroupReference=\"n\"/>\n"
    "\t<Color Self=\"Color/u1\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"1 0 0 0\" "
    "Name=\"$ID/\"/>\n"
    "\t<Color Self=\"Color/e\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"1 0 0 0\"/>\n"
    "\t<Color Self=\"Color/hidden\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"1 0 0 0\" "
    "Name=\"Hidden\" Visible=\"false\"/>\n"
    "\t<Color Self=\"Color/Red\" Model=\"Process\" Space=\"RGB\" ColorValue=\"255 0 x\" "
    "Name=\"Red\" SwatchColorGroupReference=\"cgs2\">"
    "<Properties><Label><KeyValuePair Key=\"QuorvelGlobalColor\" Value=\"false\"/></Label>"
    "</Properties></Color>\n"
    "\t<Tint Self=\"Tint/Black50\" BaseColor=\"Color/Black\" TintValue=\"50\" Name=\"Black 50%\"/>\n"
    "\t<Tint Self=\"Tint/BlackX\" BaseColor=\"Color/Black\" Name=\"Black x\"/>\n"
    "\t<Ink Self=\"Ink/$ID/Process Cyan\" Name=\"$ID/Process Cyan\"/>\n"
    "\t<Ink Self=\"Ink/Gold\" Name=\"Gold\"/>\n"
    "\t<MixedInk Self=\"MixedInk/m\" Name=\"Mix\" InkList=\"Ink/$ID/Process%20Cyan Ink/Gold\" "
    "InkPercentages=\"20 30\"/>\n"
    "\t<MixedInkGroup Self=\"MixedInkGroup/g\" Name=\"Group\" InkNameList=\"$ID/Process%20Cyan\" "
    "BaseColor=\"MixedInk/m\"/>\n"
    "\t<Gradient Self=\"Gradient/G\" Name=\"G\" Type=\"Linear\"/>\n"
    "\t<StrokeStyle Self=\"StrokeStyle/$ID/Solid\" Name=\"$ID/Solid\"/>\n"
    "\t<StrokeStyle Self=\"StrokeStyle/$ID/Wavy\" Name=\"$ID/Wavy\"/>\n"
    "\t<StrokeStyle Self=\"StrokeStyle/$ID/Triple_Stroke\" Name=\"$ID/Triple_Stroke\"/>\n"
    "\t<DashedStrokeStyle Self=\"DashedStrokeStyle/Mine\" Name=\"Mine\"/>\n";

const std::string kGroups =
    "\t<ColorGroup Self=\"cg1\" Name=\"[Root Color Group]\" IsRootColorGroup=\"true\">"
    "<ColorGroupSwatch Self=\"cgs1\" SwatchItemRef=\"Tint/Black50\"/>"
    "<ColorGroupSwatch Self=\"cgs0\" SwatchItemRef=\"Color/Missing\"/></ColorGroup>\n"
    "\t<ColorGroup Self=\"cg2\" Name=\"Warm\">"
    "<ColorGroupSwatch Self=\"cgs2\" SwatchItemRef=\"Color/Red\"/>"
    "<ColorGroupSwatch Self=\"cgs3\" SwatchItemRef=\"Tint/Black50\"/>"
    "<ColorGroupSwatch Self=\"cgs4\" SwatchItemRef=\"\"/></ColorGroup>\n";

std::vector<std::string> selfs(const std::vector<idml::SwatchInfo>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s.self);
    return out;
}

TEST(SwatchList, DocumentOrderSkipsUnnamedAndHiddenAndReadsEveryField) {
    UnmanagedCmyk unmanaged;
    Doc doc(parts_with_graphic(kSwatches));
    const auto list = idml::list_swatches(*doc.model);
    EXPECT_EQ(selfs(list),
              (std::vector<std::string>{"Swatch/None", "Color/Black", "Color/Red", "Tint/Black50",
                                        "Tint/BlackX", "MixedInk/m", "MixedInkGroup/g",
                                        "Gradient/G"}));
    ASSERT_EQ(list.size(), 8u);
    EXPECT_TRUE(list[0].none);
    EXPECT_EQ(list[0].hex, "");
    EXPECT_EQ(list[1].hex, "#000000");
    EXPECT_EQ(list[1].tint_value, -1);
    EXPECT_EQ(list[1].group, "");
    EXPECT_TRUE(list[1].global);
    EXPECT_EQ(list[2].values, (std::vector<double>{255, 0}));
    EXPECT_FALSE(list[2].global);
    EXPECT_EQ(list[2].group, "");  // no designmap groups in this document
    EXPECT_EQ(list[3].tint_value, 50);
    EXPECT_EQ(list[3].base_color, "Color/Black");
    EXPECT_EQ(list[4].tint_value, 100);
    EXPECT_EQ(list[5].inks, (std::vector<std::string>{"Process Cyan", "Gold"}));
    EXPECT_EQ(list[5].ink_percents, (std::vector<double>{20, 30}));
    EXPECT_EQ(list[6].inks, (std::vector<std::string>{"Process Cyan"}));
    EXPECT_EQ(list[6].base_color, "MixedInk/m");
    EXPECT_EQ(list[7].hex, "");
    EXPECT_FALSE(list[7].none);
}

TEST(SwatchList, ColourGroupsOrderTheListAndNameTheGroup) {
    UnmanagedCmyk unmanaged;
    auto parts = parts_with_graphic(kSwatches);
    parts["designmap.xml"] = qv::test::modelfx::designmap(kGroups);
    Doc doc(parts);
    const auto list = idml::list_swatches(*doc.model);
    EXPECT_EQ(selfs(list),
              (std::vector<std::string>{"Tint/Black50", "Color/Red", "Swatch/None", "Color/Black",
                                        "Tint/BlackX", "MixedInk/m", "MixedInkGroup/g",
                                        "Gradient/G"}));
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list[1].group, "Warm");
}

TEST(SwatchList, MissingGraphicGivesEmptyLists) {
    Doc doc(qv::test::modelfx::default_parts());
    EXPECT_TRUE(idml::list_swatches(*doc.model).empty());
    EXPECT_TRUE(idml::list_stroke_styles(*doc.model).empty());
}

TEST(StrokeStyles, ListedWithDisplayNamesAndWhetherDrawn) {
    Doc doc(parts_with_graphic(kSwatches));
    const auto styles = idml::list_stroke_styles(*doc.model);
    ASSERT_EQ(styles.size(), 4u);
    EXPECT_EQ(styles[0].name, "Solid");
    EXPECT_TRUE(styles[0].drawn);
    EXPECT_EQ(styles[1].name, "Wavy");
    EXPECT_FALSE(styles[1].drawn);
    EXPECT_EQ(styles[2].name, "Triple");
    EXPECT_TRUE(styles[2].drawn);
    EXPECT_EQ(styles[3].kind, "DashedStrokeStyle");
    EXPECT_TRUE(styles[3].drawn);
}

TEST(StrokeStyles, BuiltinTable) {
    EXPECT_EQ(idml::builtin_stroke_style("StrokeStyle/$ID/Solid"), nullptr);
    EXPECT_EQ(idml::builtin_stroke_style("StrokeStyle/$ID/dashed"), nullptr);
    const auto* thin_thick = idml::builtin_stroke_style("StrokeStyle/$ID/ThinThick");
    ASSERT_NE(thin_thick, nullptr);
    EXPECT_EQ(thin_thick->kind, idml::BuiltinStrokeKind::striped);
    EXPECT_EQ(thin_thick->count, 4);
    EXPECT_DOUBLE_EQ(thin_thick->values[1], 50.0 / 3);
    EXPECT_DOUBLE_EQ(thin_thick->values[2], 50);
    const auto* dashes = idml::builtin_stroke_style("StrokeStyle/$ID/Canned Dashed 3x2");
    ASSERT_NE(dashes, nullptr);
    EXPECT_EQ(dashes->kind, idml::BuiltinStrokeKind::dashed);
    EXPECT_EQ(dashes->count, 2);
    EXPECT_EQ(dashes->values[0], 3);
    EXPECT_EQ(dashes->values[1], 2);
    const auto* dots = idml::builtin_stroke_style("StrokeStyle/$ID/Japanese Dots");
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->kind, idml::BuiltinStrokeKind::dotted);
    EXPECT_EQ(dots->values[0], 2);
}

}  // namespace
