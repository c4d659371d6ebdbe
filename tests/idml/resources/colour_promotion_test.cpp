// The reference index and the unnamed colour promotion proposals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "idml/package/package_scene.h"
#include "idml/resources/colour_promotion.h"
#include "idml/resources/swatch_match_references.h"
#include "tests/idml/resources/resources_test_doc.h"

namespace {

using qv::test::modelfx::Doc;
using namespace qv::test::resfx;

std::string unnamed(const std::string& self, const std::string& space, const std::string& value,
                    const std::string& model = "Process") {
    return "\t<Color Self=\"" + self + "\" Model=\"" + model + "\" Space=\"" + space +
           "\" ColorValue=\"" + value + "\" Name=\"$ID/\" Visible=\"false\"/>\n";
}

std::string user(const std::string& self, const std::string& colour) {
    return "\t<Tint Self=\"Tint/use" + self + "\" BaseColor=\"" + colour + "\" Name=\"$ID/\"/>\n";
}

const std::string kGraphic =
    "\t<Color Self=\"Color/Named\" Model=\"Process\" Space=\"CMYK\" ColorValue=\"0 100 100 0\" "
    "Name=\"C=0 M=100 Y=100 K=0\"/>\n"
    "\t<Color Self=\"Color/HiddenNamed\" Model=\"Process\" Space=\"CMYK\" "
    "ColorValue=\"10 0 0 0\" Name=\"Ten\" Visible=\"false\"/>\n" +
    unnamed("Color/u1", "CMYK", "0 100 100 0", "Spot") +    // same values, other model
    unnamed("Color/u2", "CMYK", "0 100 100 0") +            // same key as the named colour
    unnamed("Color/u3", "CMYK", "10 0 0 0") +               // equal to a hidden named colour
    unnamed("Color/u4", "CMYK", "10 0 0 0") +               // merges into u3
    unnamed("Color/u5", "CMYK", "10.0 0 0 0") +             // written differently: its own
    unnamed("Color/u6", "RGB", "255 0 0") +                  // only a colour group lists it
    unnamed("Color/u7", "LAB", "50 0 0") +                   // no standard name
    unnamed("", "RGB", "1 2 3") + unnamed("Color/u8", "RGB", "0 0 255") +  // unused
    user("1", "Color/u1") + user("2", "Color/u2") + user("3", "Color/u3") +
    user("3b", "Color/u3") + user("4", "Color/u4") + user("5", "Color/u5") +
    user("7", "Color/u7");

TEST(ReferenceIndex, IndexesAttributesNamingAnExistingSelf) {
    auto parts = parts_with_graphic(kGraphic);
    parts["designmap.xml"] = qv::test::modelfx::designmap(
        "\t<ColorGroup Self=\"cg\" Name=\"G\"><ColorGroupSwatch Self=\"cgs\" "
        "SwatchItemRef=\"Color/u6\"/></ColorGroup>\n");
    Doc doc(parts);
    idml::ReferenceIndex index(doc.package);
    const auto refs = index.references_to("Color/u3");
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].element, "Tint");
    EXPECT_EQ(refs[0].attribute, "BaseColor");
    EXPECT_NE(refs[0].node, 0u);
    ASSERT_EQ(index.references_to("Color/u6").size(), 1u);
    EXPECT_EQ(index.references_to("Color/u6")[0].element, "ColorGroupSwatch");
    EXPECT_TRUE(index.references_to("").empty());
    EXPECT_TRUE(index.references_to("Color/u8").empty());
}

TEST(ColourPromotion, ProposesUsedUnnamedColoursUnderFreeStandardNames) {
    UnmanagedCmyk unmanaged;
    auto parts = parts_with_graphic(kGraphic);
    parts["designmap.xml"] = qv::test::modelfx::designmap(
        "\t<ColorGroup Self=\"cg\" Name=\"G\"><ColorGroupSwatch Self=\"cgs\" "
        "SwatchItemRef=\"Color/u6\"/></ColorGroup>\n");
    Doc doc(parts);
    const auto proposals = idml::propose_unnamed_colors(*doc.model);
    ASSERT_EQ(proposals.size(), 3u);
    EXPECT_EQ(proposals[0].self, "Color/u1");
    EXPECT_EQ(proposals[0].name, "C=0 M=100 Y=100 K=0 2");
    EXPECT_EQ(proposals[0].color, "#ff0000");
    EXPECT_EQ(proposals[0].uses, 1);
    EXPECT_EQ(proposals[1].self, "Color/u3");
    EXPECT_EQ(proposals[1].name, "C=10 M=0 Y=0 K=0");
    EXPECT_EQ(proposals[1].uses, 2);
    EXPECT_EQ(proposals[1].also, (std::vector<std::string>{"Color/u4"}));
    EXPECT_EQ(proposals[2].self, "Color/u5");
    EXPECT_EQ(proposals[2].name, "C=10 M=0 Y=0 K=0 2");
}

TEST(ColourPromotion, NoGraphicPartNoProposals) {
    Doc doc(qv::test::modelfx::default_parts());
    EXPECT_TRUE(idml::propose_unnamed_colors(*doc.model).empty());
}

}  // namespace
