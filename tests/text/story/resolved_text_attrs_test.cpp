// A run with nothing said about it draws as 12 pt Minion Pro Regular in black, with metrics
// kerning and no decoration; the paragraph-memo switch is off only for values beginning with 0.
#include <gtest/gtest.h>

#include "text/story/resolved_text_attrs.h"

TEST(ResolvedTextAttrs, DefaultsDrawAsTwelvePointMinionInBlack) {
    const idml::proxy::ResolvedTextAttrs a;
    EXPECT_EQ(a.point_size, 12);
    EXPECT_EQ(a.font_family, "Minion Pro");
    EXPECT_EQ(a.font_style, "Regular");
    EXPECT_EQ(a.fill_css, "#000000");
    EXPECT_EQ(a.stroke_css, "none");
    EXPECT_EQ(a.kerning_method, "$ID/Metrics");
    EXPECT_TRUE(a.kerning_on);
    EXPECT_EQ(a.fill_tint, -1);
    EXPECT_FALSE(a.underline.on);
    EXPECT_FALSE(a.strikethrough.on);
    EXPECT_EQ(a.underline.offset, -9999);
    EXPECT_EQ(a.underline.weight, -9999);
    EXPECT_EQ(a.underline.color, "Text Color");
    EXPECT_TRUE(a.open_type.ligatures);
    EXPECT_TRUE(a.open_type.contextual_alternate);
    EXPECT_FALSE(a.open_type.fraction);
    EXPECT_EQ(a.open_type.figure_style, "Default");
    EXPECT_EQ(a.paragraph_default_code, 7);
    EXPECT_DOUBLE_EQ(a.superscript_size, 58.3);
    EXPECT_DOUBLE_EQ(a.small_cap_size, 70);
}

TEST(ResolvedTextAttrs, ParagraphMemoSwitchIsOffOnlyForValuesBeginningWithZero) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{nullptr, true}, {"", true}, {"1", true}, {"no", true},
                 {"0", false},    {"00", false}, {"0x", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(absent)");
        EXPECT_EQ(idml::proxy::para_memo_switch_from(c.value), c.on);
    }
    // Read once: the first answer stays.
    const bool first = idml::proxy::story_para_memo_enabled();
    setenv("OVRA_STORY_PARA_MEMO", first ? "0" : "1", 1);
    EXPECT_EQ(idml::proxy::story_para_memo_enabled(), first);
}
