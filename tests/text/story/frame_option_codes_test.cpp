// Vertical justification words, first-baseline codes, and the report of effective character
// attributes with their sources.
#include "text/story/frame_option_codes.h"

#include <gtest/gtest.h>

#include "tests/idml/model/model_test_package.h"
#include "text/composer/first_baseline.h"

namespace fx = qv::test::modelfx;

TEST(FrameOptionCodes, VerticalJustificationAndFirstBaseline) {
    const struct {
        const char* in;
        const char* word;
    } words[] = {{"CenterAlign", "center"}, {"BottomAlign", "bottom"}, {"JustifyAlign", "justify"},
                 {"TopAlign", "top"},       {"", "top"},             {"centeralign", "top"}};
    for (const auto& w : words) EXPECT_EQ(idml::proxy::vertical_align_word(w.in), w.word) << w.in;
    const struct {
        const char* in;
        std::int32_t code;
    } codes[] = {{"", 1},        {"AscentOffset", 1}, {"CapHeight", 2},  {"LeadingOffset", 3},
                 {"XHeight", 4}, {"EmboxHeight", 5},  {"FixedHeight", 6}, {"fixed", 0},
                 {"capheight", 0}};
    for (const auto& c : codes) EXPECT_EQ(idml::proxy::first_baseline_code(c.in), c.code) << c.in;
    // The codes are the composer's first-baseline models.
    EXPECT_EQ(svgscene::first_baseline_model_name(idml::proxy::first_baseline_code("EmboxHeight")),
              "embox");
}

TEST(FrameOptionCodes, CharacterAttributeReport) {
    fx::Doc d(fx::with("Stories/Story_u1.xml",
                       std::string(fx::kDecl) + "<idPkg:Story " + fx::kNs +
                           ">\n<Story Self=\"u1\"><ParagraphStyleRange Self=\"p\" Skew=\"3\">"
                           "<CharacterStyleRange Self=\"c\" FillTint=\"-1\" StrokeTint=\"0\" "
                           "Tracking=\"\" FontStyle=\"Bold\"><Content>x</Content>"
                           "</CharacterStyleRange></ParagraphStyleRange></Story>\n"
                           "</idPkg:Story>\n"));
    const auto report = idml::proxy::resolved_character_attributes(
        *d.model, d.model->find_self("c"), d.model->find_self("p"));
    const auto find = [&](const std::string& key) -> const idml::proxy::CharacterAttrReport* {
        for (const auto& e : report)
            if (e.key == key) return &e;
        return nullptr;
    };
    ASSERT_TRUE(find("fontStyle"));
    EXPECT_EQ(*find("fontStyle"), (idml::proxy::CharacterAttrReport{"fontStyle", "FontStyle", "Bold", 1}));
    ASSERT_TRUE(find("skew"));
    EXPECT_EQ(find("skew")->source, 4);
    EXPECT_FALSE(find("fillTint"));  // -1: no tint set
    ASSERT_TRUE(find("strokeTint"));
    EXPECT_EQ(find("strokeTint")->value, "0");
    EXPECT_FALSE(find("tracking"));  // empty value
    // Report order follows the fixed key order.
    for (std::size_t i = 1; i < report.size(); ++i) EXPECT_NE(report[i - 1].key, report[i].key);
    EXPECT_TRUE(idml::proxy::resolved_character_attributes(*d.model, {}, {}).empty());
}
