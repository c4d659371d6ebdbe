// Resolved character attributes: defaults (a run with nothing said about it draws as 12 pt
// Minion Pro Regular in black), the paragraph-memo switch, the composer font, weight and style
// words, kerning codes, feature text, baseline offsets, justification codes and native digits.
#include "text/story/resolved_text_attrs.h"

#include <gtest/gtest.h>

#include <cstdlib>

using idml::proxy::ResolvedTextAttrs;

TEST(ResolvedTextAttrs, DefaultsDrawAsTwelvePointMinionInBlack) {
    const ResolvedTextAttrs a;
    EXPECT_EQ(a.point_size, 12);
    EXPECT_EQ(a.font_family, "Minion Pro");
    EXPECT_EQ(a.font_style, "Regular");
    EXPECT_EQ(a.fill_paint, "#000000");
    EXPECT_EQ(a.stroke_paint, "none");
    EXPECT_EQ(a.kerning_method, "$ID/Metrics");
    EXPECT_TRUE(a.kerning_on);
    EXPECT_EQ(a.fill_tint, -1);
    EXPECT_FALSE(a.underline.on);
    EXPECT_FALSE(a.strike_through.on);
    EXPECT_EQ(a.underline.offset, -9999);
    EXPECT_EQ(a.underline.weight, -9999);
    EXPECT_EQ(a.underline.color, "Text Color");
    EXPECT_TRUE(a.open_type.otf_ligatures);
    EXPECT_TRUE(a.open_type.otf_contextual_alternate);
    EXPECT_FALSE(a.open_type.otf_fraction);
    EXPECT_EQ(a.open_type.otf_figure_style, "Default");
    EXPECT_EQ(a.point_size_source, 7);
    EXPECT_DOUBLE_EQ(a.superscript_size, 58.3);
    EXPECT_DOUBLE_EQ(a.small_cap_size, 70);
}

TEST(ResolvedTextAttrs, ParagraphMemoSwitchIsOffOnlyForValuesBeginningWithZero) {
    const struct {
        const char* value;
        bool on;
    } cases[] = {{nullptr, true}, {"", true},    {"1", true},  {"no", true},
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

TEST(ResolvedTextAttrs, WeightAndStyleWords) {
    struct Case {
        const char* name;
        const char* weight;
        const char* style;
    };
    const Case cases[] = {
        {"SemiBold Italic", "600", "italic"},
        {"Semibold", "600", ""},
        {"ExtraBold", "bold", ""},
        {"bold", "bold", ""},
        {"Black", "", ""},
        {"Medium", "", ""},
        {"Light Oblique", "300", "italic"},
        {"oblique", "", ""},
        {"W6", "700", ""},
        {"Ryumin W0", "100", ""},
        {"W9 Italic", "900", "italic"},
        {"AW3", "", ""},
        {"W10 Bold", "bold", ""},
        {"W3 Bold", "400", ""},
        {"", "", ""},
        {"italic", "", "italic"},
    };
    for (const Case& c : cases) {
        std::string weight = "x";
        std::string style = "y";
        idml::proxy::weight_and_style(c.name, weight, style);
        EXPECT_EQ(weight, c.weight) << c.name;
        EXPECT_EQ(style, c.style) << c.name;
    }
}

TEST(ResolvedTextAttrs, ComposerFontOfADefaultAndASubstitutedRecord) {
    ResolvedTextAttrs r;
    svgscene::AreaFont f = r.area_font();
    EXPECT_EQ(f.family, "Minion Pro");
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.weight, "");
    EXPECT_EQ(f.letter_spacing, "");
    EXPECT_EQ(f.feature_settings, "");
    EXPECT_EQ(f.horizontal_scale, 1.0);
    EXPECT_TRUE(f.kerning);

    r.font_style = "Bold";
    r.substitute_family = "DejaVu Sans";
    r.substitute_style = "Light Italic";
    r.font_substituted = true;
    r.horizontal_scale = 0;
    r.vertical_glyphs = true;
    f = r.area_font();
    EXPECT_EQ(f.family, "DejaVu Sans");
    EXPECT_EQ(f.weight, "300");
    EXPECT_EQ(f.style, "italic");
    EXPECT_TRUE(f.font_substituted);
    EXPECT_EQ(f.horizontal_scale, 1.0);
    EXPECT_EQ(f.feature_settings, "\"vert\" 1");

    const std::pair<double, const char*> tracking[] = {
        {0, ""}, {50, "0.05em"}, {-25, "-0.025em"}, {1000, "1em"}};
    for (const auto& [t, text] : tracking) {
        ResolvedTextAttrs a;
        a.tracking = t;
        EXPECT_EQ(a.area_font().letter_spacing, text) << t;
    }

    ResolvedTextAttrs caps;
    caps.capitalization = "CapToSmallCap";
    EXPECT_TRUE(caps.area_font().small_caps);
    EXPECT_EQ(caps.area_font().small_caps_scale, 70);
    caps.capitalization = "AllCaps";
    EXPECT_EQ(caps.area_font().case_transform, 1);
    EXPECT_FALSE(caps.area_font().small_caps);
    EXPECT_EQ(caps.area_font().small_caps_scale, 0);

    ResolvedTextAttrs features;
    features.ligatures = false;
    features.open_type.otf_ligatures = false;
    features.open_type.otf_fraction = true;
    features.vertical_glyphs = true;
    EXPECT_EQ(features.feature_settings(), "\"liga\" 0,\"frac\" 1");
    EXPECT_EQ(features.area_font().feature_settings, "\"liga\" 0,\"frac\" 1,\"vert\" 1");
}

TEST(ResolvedTextAttrs, KerningBaselineAndJustification) {
    const std::pair<const char*, const char*> methods[] = {
        {"$ID/Metrics", "auto"}, {"Metrics", "auto"},      {"$ID/Optical", "optical"},
        {"Optical", "optical"},  {"$ID/Manual", "manual"}, {"Manual", "manual"},
        {"whatever", "auto"}};
    for (const auto& [m, code] : methods) {
        ResolvedTextAttrs r;
        r.kerning_method = m;
        EXPECT_EQ(r.kerning_mode(), code) << m;
        EXPECT_EQ(r.area_font().optical_kerning, std::string(code) == "optical");
    }
    ResolvedTextAttrs off;
    off.kerning_on = false;
    off.kerning_method = "$ID/Optical";
    EXPECT_EQ(off.kerning_mode(), "off");

    ResolvedTextAttrs sup;
    sup.point_size = 10;
    sup.baseline_shift = 2;
    sup.position = "Superscript";
    EXPECT_NEAR(sup.baseline_offset(), 5.33, 1e-9);
    EXPECT_NEAR(sup.area_font().size, 5.83, 1e-9);
    sup.position = "OTDenominator";
    EXPECT_NEAR(sup.baseline_offset(), 2 - 3.33, 1e-9);

    const std::pair<const char*, const char*> codes[] = {
        {"CenterAlign", "c"},      {"RightAlign", "r"},      {"LeftJustified", "jl"},
        {"CenterJustified", "jc"}, {"RightJustified", "jr"}, {"FullyJustified", "ja"},
        {"LeftAlign", "l"},        {"ToBindingSide", "l"},   {"", "l"}};
    for (const auto& [j, code] : codes) EXPECT_EQ(idml::proxy::justification_code(j), code) << j;
}

TEST(ResolvedTextAttrs, NativeDigits) {
    EXPECT_EQ(idml::proxy::substitute_digits("Page 12", "ArabicDigits"), "Page \xD9\xA1\xD9\xA2");
    EXPECT_EQ(idml::proxy::substitute_digits("Page 12", "NativeDigits"), "Page 12");
    EXPECT_EQ(idml::proxy::substitute_digits("0", "ThaiDigits"), "\xE0\xB9\x90");
    EXPECT_EQ(idml::proxy::substitute_digits("\xC3\xA9"
                                             "9",
                                             "HindiDigits"),
              "\xC3\xA9\xE0\xA5\xAF");
    EXPECT_EQ(idml::proxy::digit_zero("FullFarsiDigits"), 0x06F0u);
    EXPECT_EQ(idml::proxy::digit_zero("DefaultDigits"), 0u);
    EXPECT_EQ(idml::proxy::digit_zero(""), 0u);
}
