// Effective blending settings of page items through their object styles, and blend-mode names.
#include <gtest/gtest.h>

#include <string>

#include "idml/resources/transparency.h"
#include "tests/idml/resources/resources_test_doc.h"

namespace {

using qv::test::modelfx::Doc;
using qv::test::modelfx::item;

std::string blending(const char* category, const std::string& attrs) {
    return std::string("<") + category + "><BlendingSetting " + attrs + "/></" + category + ">";
}

std::string rect(const std::string& self, const std::string& attrs, const std::string& inner) {
    return "\t\t" + item("Rectangle", self, 0, 0, 10, 10, "1 0 0 1 0 0", inner, " " + attrs) + "\n";
}

std::map<std::string, std::string> blending_parts() {
    auto parts = qv::test::modelfx::default_parts();
    parts["Spreads/Spread_sb.xml"] = qv::test::modelfx::spread_part(
        "sb", qv::test::modelfx::page("pb1", 0) + rect("plain", "", "") +
                  rect("mixed", "AppliedObjectStyle=\"ObjectStyle/mult\"",
                       blending("TransparencySetting", "Opacity=\"50\"")) +
                  rect("clamped", "", blending("TransparencySetting", "Opacity=\"150\"") +
                                          blending("FillTransparencySetting", "Opacity=\"-5\"")) +
                  rect("notnumber", "AppliedObjectStyle=\"ObjectStyle/child\"",
                       blending("TransparencySetting", "Opacity=\"half\" KnockoutGroup=\"1\"")) +
                  rect("gated", "AppliedObjectStyle=\"ObjectStyle/off\"", "") +
                  rect("gated_caps", "AppliedObjectStyle=\"ObjectStyle/offcaps\"", "") +
                  rect("empty_category", "AppliedObjectStyle=\"ObjectStyle/mult\"",
                       "<TransparencySetting/>"));
    parts["Resources/Styles.xml"] = qv::test::modelfx::styles(
        "\t\t<ObjectStyle Self=\"ObjectStyle/mult\" Name=\"mult\">" +
        blending("TransparencySetting", "BlendMode=\"Multiply\" Opacity=\"20\"") +
        "</ObjectStyle>\n"
        "\t\t<ObjectStyle Self=\"ObjectStyle/child\" Name=\"child\"><Properties><BasedOn "
        "type=\"object\">ObjectStyle/mult</BasedOn></Properties>" +
        blending("TransparencySetting", "IsolateBlending=\"true\"") +
        "</ObjectStyle>\n"
        "\t\t<ObjectStyle Self=\"ObjectStyle/off\" Name=\"off\"><ObjectStyleFillEffectsCategorySettings "
        "EnableTransparency=\"false\"/>" +
        blending("FillTransparencySetting", "BlendMode=\"Screen\"") +
        "</ObjectStyle>\n"
        "\t\t<ObjectStyle Self=\"ObjectStyle/offcaps\" Name=\"offcaps\">"
        "<ObjectStyleFillEffectsCategorySettings EnableTransparency=\"False\"/>" +
        blending("FillTransparencySetting", "BlendMode=\"Screen\"") + "</ObjectStyle>\n");
    return parts;
}

TEST(Transparency, ItemLevelsWinOverObjectStyles) {
    Doc doc(blending_parts());
    struct Case {
        const char* self;
        std::int32_t category;
        double opacity;
        const char* mode;
        bool knockout, knockout_set, isolate;
        std::int32_t source;
        const char* source_self;
    } cases[] = {
        {"plain", idml::kTransparencyObject, 100, "Normal", false, false, false, 0, ""},
        {"mixed", idml::kTransparencyObject, 50, "Multiply", false, false, false, 1, "mixed"},
        {"clamped", idml::kTransparencyObject, 100, "Normal", false, false, false, 1, "clamped"},
        {"clamped", idml::kTransparencyFill, 0, "Normal", false, false, false, 1, "clamped"},
        {"clamped", idml::kTransparencyStroke, 100, "Normal", false, false, false, 0, ""},
        // "half" is left for the style chain; "1" reads as false but counts as set.
        {"notnumber", idml::kTransparencyObject, 20, "Multiply", false, true, true, 1, "notnumber"},
        {"gated", idml::kTransparencyFill, 100, "Normal", false, false, false, 0, ""},
        {"gated_caps", idml::kTransparencyFill, 100, "Screen", false, false, false, 2,
         "ObjectStyle/offcaps"},
        {"empty_category", idml::kTransparencyObject, 20, "Multiply", false, false, false, 2,
         "ObjectStyle/mult"},
    };
    for (const Case& c : cases) {
        const idml::BlendingSettings s =
            idml::read_item_blending(*doc.model, doc.item(c.self), c.category);
        SCOPED_TRACE(std::string(c.self) + " " + std::to_string(c.category));
        EXPECT_EQ(s.opacity, c.opacity);
        EXPECT_EQ(s.blend_mode, c.mode);
        EXPECT_EQ(s.knockout_group, c.knockout);
        EXPECT_EQ(s.knockout_set, c.knockout_set);
        EXPECT_EQ(s.isolate_blending, c.isolate);
        EXPECT_EQ(s.source, c.source);
        EXPECT_EQ(s.source_self, c.source_self);
    }
    const idml::BlendingSettings invalid =
        idml::read_item_blending(*doc.model, idml::PageItemModel{}, idml::kTransparencyObject);
    EXPECT_EQ(invalid.source, 0);
    EXPECT_EQ(invalid.opacity, 100);
}

TEST(Transparency, BlendModesAndCategoryNames) {
    const char* pairs[][2] = {{"Normal", "normal"},         {"Multiply", "multiply"},
                              {"SoftLight", "soft-light"},  {"ColorDodge", "color-dodge"},
                              {"Luminosity", "luminosity"}, {"Color", "color"}};
    for (const auto& p : pairs) {
        EXPECT_EQ(idml::css_blend_mode_keyword(p[0]), p[1]);
        EXPECT_EQ(idml::blend_mode_from_css(p[1]), p[0]);
    }
    EXPECT_EQ(idml::css_blend_mode("Normal"), "");
    EXPECT_EQ(idml::css_blend_mode("Screen"), "screen");
    EXPECT_EQ(idml::css_blend_mode("screen"), "");
    EXPECT_EQ(idml::css_blend_mode_keyword("Dissolve"), "");
    EXPECT_EQ(idml::blend_mode_from_css(""), "Normal");
    EXPECT_EQ(idml::blend_mode_from_css("Multiply"), "");
    EXPECT_EQ(idml::blend_mode_from_css("plus-lighter"), "");
    EXPECT_STREQ(idml::transparency_setting_name(7), "TransparencySetting");
    EXPECT_STREQ(idml::transparency_setting_name(idml::kTransparencyContent),
                 "ContentTransparencySetting");
    EXPECT_EQ(idml::transparency_category_from_keyword("fill"), idml::kTransparencyFill);
    EXPECT_EQ(idml::transparency_category_from_keyword("object"), idml::kTransparencyObject);
    EXPECT_FALSE(idml::transparency_category_from_keyword("Fill").has_value());
}

}  // namespace
