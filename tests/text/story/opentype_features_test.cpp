// The OpenType feature list of a run: order, figure styles, stylistic sets, glyph forms and the
// free feature words, hostile values included.
#include "text/story/opentype_features.h"

#include <gtest/gtest.h>

#include "text/story/resolved_text_attrs.h"

using idml::proxy::FeatureSetting;
using idml::proxy::OpenTypeAttrs;
using List = std::vector<FeatureSetting>;

TEST(OpenTypeFeatures, SwitchesInTheirFixedOrder) {
    EXPECT_TRUE(idml::proxy::feature_settings_of(OpenTypeAttrs{}).empty());

    OpenTypeAttrs a;
    a.otf_ligatures = false;
    a.otf_fraction = true;
    EXPECT_EQ(idml::proxy::feature_settings_of(a), (List{{"liga", 0}, {"frac", 1}}));

    OpenTypeAttrs all;
    all.otf_ligatures = false;
    all.otf_discretionary_ligature = all.otf_fraction = all.otf_ordinal = true;
    all.otf_slashed_zero = all.otf_titling = all.otf_swash = all.otf_historical = true;
    all.otf_contextual_alternate = false;
    all.otf_stylistic_alternate = all.otf_justification_alternate = true;
    all.otf_mark = all.otf_locale = false;
    all.otf_proportional_metrics = all.otf_roman_italics = all.otf_hv_kana = true;
    all.otf_overlap_swash = all.otf_stretched_alternate = true;
    all.otf_figure_style = "TabularLining";
    all.otf_stylistic_sets = 5 | (1 << 19) | (1 << 25);
    all.positional_form = "Final";
    all.glyph_form = "JIS04Form";
    std::string tags;
    for (const FeatureSetting& f : idml::proxy::feature_settings_of(all))
        tags += f.tag + "=" + std::to_string(f.value) + " ";
    EXPECT_EQ(tags,
              "liga=0 dlig=1 frac=1 ordn=1 zero=1 titl=1 swsh=1 hist=1 calt=0 salt=1 jalt=1 "
              "mark=0 locl=0 palt=1 ital=1 hkna=1 lnum=1 tnum=1 ss01=1 ss03=1 ss20=1 fina=1 "
              "jp04=1 ");
}

TEST(OpenTypeFeatures, FigureStylesAndGlyphForms) {
    const std::pair<const char*, List> figures[] = {
        {"TabularLining", {{"lnum", 1}, {"tnum", 1}}},
        {"ProportionalOldstyle", {{"onum", 1}, {"pnum", 1}}},
        {"ProportionalLining", {{"lnum", 1}, {"pnum", 1}}},
        {"TabularOldstyle", {{"onum", 1}, {"tnum", 1}}},
        {"Default", {}},
        {"tabularlining", {}}};
    for (const auto& [style, list] : figures) {
        OpenTypeAttrs a;
        a.otf_figure_style = style;
        EXPECT_EQ(idml::proxy::feature_settings_of(a), list) << style;
    }
    const std::pair<const char*, const char*> forms[] = {{"ExpertForm", "expt"},
                                                         {"TraditionalForm", "trad"},
                                                         {"SimplifiedForm", "smpl"},
                                                         {"JIS78Form", "jp78"},
                                                         {"JIS83Form", "jp83"},
                                                         {"JIS90Form", "jp90"},
                                                         {"NLCForm", "nlck"},
                                                         {"MonospacedHalfWidthForm", "hwid"},
                                                         {"ThirdWidthForm", "twid"},
                                                         {"QuarterWidthForm", "qwid"},
                                                         {"ProportionalWidthForm", "pwid"},
                                                         {"FullWidthForm", "fwid"}};
    for (const auto& [form, tag] : forms) {
        OpenTypeAttrs a;
        a.glyph_form = form;
        EXPECT_EQ(idml::proxy::feature_settings_of(a), (List{{tag, 1}})) << form;
    }
}

TEST(OpenTypeFeatures, FreeWords) {
    struct Case {
        const char* word;
        List out;
    };
    const Case cases[] = {
        {"salt=2", {{"salt", 2}}},
        {" kern = 0", {{"kern", 0}}},
        {"smcp", {{"smcp", 1}}},
        {"abcde=1", {}},
        {"ss1", {}},
        {"liga=x", {{"liga", 1}}},
        {"salt=2.9", {{"salt", 2}}},
        {"salt=-3", {{"salt", -3}}},
        // Values no 32-bit setting can hold saturate; non-finite ones count as absent.
        {"salt=1e20", {{"salt", 2147483647}}},
        {"salt=2147483648", {{"salt", 2147483647}}},
        {"salt=-1e20", {{"salt", -2147483647 - 1}}},
        {"salt=nan", {{"salt", 1}}},
        {"salt=-inf", {{"salt", 1}}},
        {"salt=1e999", {{"salt", 1}}},
        {"=1", {}},
    };
    for (const Case& c : cases) {
        OpenTypeAttrs a;
        a.open_type_features = {c.word};
        EXPECT_EQ(idml::proxy::feature_settings_of(a), c.out) << c.word;
    }
    OpenTypeAttrs twice;
    twice.open_type_features = {"salt=2", "kern=0", "salt=3"};
    EXPECT_EQ(idml::proxy::feature_settings_of(twice),
              (List{{"salt", 2}, {"kern", 0}, {"salt", 3}}));
    EXPECT_EQ(idml::proxy::feature_settings_text({{"liga", 0}, {"salt", -2}}),
              "\"liga\" 0,\"salt\" -2");
}
