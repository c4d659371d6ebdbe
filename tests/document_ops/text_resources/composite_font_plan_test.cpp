// Composite fonts read into plans: entry fields with their defaults, the applied font from an
// attribute or from Properties, numbers that are not numbers, and documents without fonts.
#include "document_ops/text_resources/composite_font_plan.h"

#include <gtest/gtest.h>

#include "tests/idml/model/model_test_package.h"

namespace {

namespace fx = qv::test::modelfx;

std::string fonts_part(const std::string& inner) {
    return std::string(fx::kDecl) + "<idPkg:Fonts " + fx::kNs + " DOMVersion=\"19.0\">" + inner +
           "</idPkg:Fonts>\n";
}

TEST(CompositeFontPlan, EntriesAndTheirDefaults) {
    fx::Doc d(fx::with(
        "Resources/Fonts.xml",
        fonts_part(
            "<FontFamily Self=\"f\" Name=\"Serif\"/>"
            "<CompositeFont Self=\"CompositeFont/c1\" Name=\"$ID/Mixed\">"
            "<CompositeFontEntry Self=\"e1\" Name=\"$ID/Kanji\" FontStyle=\"$ID/W3\" "
            "RelativeSize=\"90\" HorizontalScale=\"nan\" VerticalScale=\"\" BaselineShift=\"-2\" "
            "Locked=\"1\" ScaleOption=\"true\" AppliedFont=\"Kozuka Mincho Pr6N\"/>"
            "<CompositeFontEntry Self=\"e2\" Name=\"Custom\" AppliedFont=\"\" "
            "CustomCharacters=\"&#x3042;b\"><Properties><AppliedFont type=\"string\">Serif"
            "</AppliedFont></Properties></CompositeFontEntry>"
            "</CompositeFont>"
            "<CompositeFont Self=\"CompositeFont/c2\" Name=\"$ID/\"/>")));
    const std::vector<idml::CompositeFontPlan> plans = idml::composite_font_plans(*d.model);
    ASSERT_EQ(plans.size(), 2u);
    const idml::CompositeFontPlan& p = plans[0];
    EXPECT_EQ(p.name, "$ID/Mixed");
    EXPECT_EQ(p.display_name, "Mixed");
    EXPECT_EQ(p.self, "CompositeFont/c1");
    ASSERT_EQ(p.entries.size(), 2u);
    const idml::CompositeFontPlanEntry& kanji = p.entries[0];
    EXPECT_EQ(kanji.class_name, "Kanji");
    EXPECT_EQ(kanji.font_family, "Kozuka Mincho Pr6N");
    EXPECT_EQ(kanji.font_style, "W3");
    EXPECT_EQ(kanji.relative_size, 90);
    EXPECT_EQ(kanji.horizontal_scale, 100);  // "nan" is no number
    EXPECT_EQ(kanji.vertical_scale, 100);    // nor is an empty value
    EXPECT_EQ(kanji.baseline_shift, -2);
    EXPECT_FALSE(kanji.locked);  // only "true" counts
    EXPECT_TRUE(kanji.scale_option);
    const idml::CompositeFontPlanEntry& custom = p.entries[1];
    EXPECT_EQ(custom.font_family, "Serif");  // an empty attribute gives way to Properties
    EXPECT_EQ(custom.font_style, "");
    EXPECT_EQ(custom.custom_characters, "\xE3\x81\x82" "b");
    EXPECT_EQ(custom.relative_size, 100);
    // "$ID/" alone is not shortened.
    EXPECT_EQ(plans[1].display_name, "$ID/");
    EXPECT_TRUE(plans[1].entries.empty());
}

TEST(CompositeFontPlan, NoFontsPartGivesNoPlans) {
    fx::Doc d;
    EXPECT_TRUE(idml::composite_font_plans(*d.model).empty());
    fx::Doc broken(fx::with("Resources/Fonts.xml", "<idPkg:Fonts><CompositeFont"));
    EXPECT_TRUE(idml::composite_font_plans(*broken.model).empty());
}

TEST(CompositeFontPlan, DropIdPrefix) {
    const std::pair<const char*, const char*> cases[] = {
        {"$ID/Kanji", "Kanji"}, {"$ID/", "$ID/"}, {"$ID/K", "K"}, {"Kanji", "Kanji"},
        {"", ""},               {"x$ID/a", "x$ID/a"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(idml::drop_id_prefix(in), out) << in;
}

}  // namespace
