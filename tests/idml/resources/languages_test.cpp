// The built-in language table and the reference and locale mappings over it.

#include "idml/resources/languages.h"

#include <gtest/gtest.h>

namespace idml {
namespace {

TEST(Languages, EveryWrittenFormOfAReferenceFindsTheSameRow) {
    ASSERT_EQ(builtin_languages().size(), 61u);
    const LanguageInfo* usa = &builtin_languages()[23];
    for (const char* ref : {"Language/$ID/English%3a USA", "Language/$ID/English%3A USA",
                            "$ID/English: USA", "English: USA"}) {
        EXPECT_EQ(find_builtin_language(ref), usa) << ref;
    }
    EXPECT_EQ(find_builtin_language(""), nullptr);
    EXPECT_EQ(find_builtin_language("Klingon"), nullptr);
    EXPECT_EQ(find_builtin_language("english: usa"), nullptr) << "keys compare exactly";
    EXPECT_EQ(usa->display_name(), "English: USA");
    EXPECT_EQ(find_builtin_language("hi_IN")->Id, "348");
}

TEST(Languages, RowTextIsCanonicalWhateverTheReference) {
    const std::string expected =
        "<Language Self=\"Language/$ID/English%3a USA\" Name=\"$ID/English: USA\" "
        "SingleQuotes=\"\u2018\u2019\" DoubleQuotes=\"\u201C\u201D\" "
        "PrimaryLanguageName=\"$ID/English\" SublanguageName=\"$ID/USA\" Id=\"269\" "
        "HyphenationVendor=\"Hunspell\" SpellingVendor=\"Hunspell\" />";
    EXPECT_EQ(language_row_xml("English: USA"), expected);
    EXPECT_EQ(language_row_xml("Language/$ID/English%3a USA"), expected);
    EXPECT_EQ(language_row_xml("nonsense"), "");
    EXPECT_EQ(language_row_xml("[No Language]"),
              "<Language Self=\"Language/$ID/[No Language]\" Name=\"$ID/[No Language]\" "
              "SingleQuotes=\"&apos;&apos;\" DoubleQuotes=\"&quot;&quot;\" "
              "PrimaryLanguageName=\"$ID/[No Language]\" SublanguageName=\"$ID/[No Language]\" "
              "Id=\"0\" HyphenationVendor=\"$ID/\" SpellingVendor=\"$ID/\" />");
    EXPECT_EQ(xml_escape_entities("a&b<c>d\"e'f\tg\n"), "a&amp;b&lt;c&gt;d&quot;e&apos;f\tg\n");
}

TEST(Languages, PercentDecoding) {
    EXPECT_EQ(percent_decode("a%3ab%3Ac"), "a:b:c");
    EXPECT_EQ(percent_decode("100%"), "100%");
    EXPECT_EQ(percent_decode("%4"), "%4");
    EXPECT_EQ(percent_decode("%zz%41"), "%zzA");
    EXPECT_EQ(percent_decode(""), "");
}

TEST(Languages, SplittingNamesAndRowOverrides) {
    std::string p, s;
    split_language_name("$ID/German  :   Swiss", p, s);
    EXPECT_EQ(p, "German");
    EXPECT_EQ(s, "Swiss");
    split_language_name("Thai", p, s);
    EXPECT_EQ(p, "Thai");
    EXPECT_EQ(s, "");
    split_language_name("$ID/", p, s);
    EXPECT_EQ(p, "");

    LanguageInfo row;
    row.PrimaryLanguageName = "$ID/";
    row.SublanguageName = "$ID/UK";
    p = "English", s = "USA";
    row.primary_and_sub(p, s);
    EXPECT_EQ(p, "English") << "a bare prefix overrides nothing";
    EXPECT_EQ(s, "UK");
}

TEST(Languages, LocaleCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"German: Traditional", "de_DE_1901"},
        {"German: Swiss", "de_CH_1901"},
        {"German: Reformed", "de_DE"},
        {"German: Austrian", "de_AT"},
        {"de_DE_2006", "de_DE"},
        {"Norwegian: Nynorsk", "nn"},
        {"Norwegian: Bokmal", "nb"},
        {"English: USA Medical", "en"},
        {"English: UK", "en_GB"},
        {"Language/$ID/English%3a USA", "en_US"},
        {"Portuguese: Orthographic Agreement", "pt"},
        {"Portuguese: Brazilian", "pt_BR"},
        {"[No Language]", ""},
        {"bn_IN", "bn_IN"},
        {"nl_NL_2005", "nl_NL"},
        {"Serbian", "sr"},  // not built in, but a primary name of the table
        {"", ""},
    };
    for (const auto& [ref, code] : cases) EXPECT_EQ(language_locale(ref), code) << ref;
    EXPECT_EQ(locale_tag("pt_BR"), "pt-BR");
    EXPECT_EQ(locale_tag("de_DE_1901"), "de-DE-1901");
}

TEST(Languages, LeadingLocaleCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE_2006", "de_DE"}, {"bn_IN", "bn_IN"}, {"fil_PHL", "fil_PHL"},
        {"nl_NL_2005", "nl_NL"}, {"d_DE", nullptr},   {"deut_DE", nullptr},
        {"de_D", nullptr},       {"de_DEUT", nullptr}, {"d-_DE", nullptr},
        {"English", nullptr},
    };
    for (const auto& [text, code] : cases) {
        std::string out = "untouched";
        EXPECT_EQ(leading_locale_code(text, out), code != nullptr) << text;
        EXPECT_EQ(out, code ? code : "untouched") << text;
    }
}

}  // namespace
}  // namespace idml
