#include "foundation/localization.h"

#include <cstdlib>
#include <cstring>
#include <thread>

#include "foundation/message_catalogue.h"
#include "foundation/settings.h"
#include "tests/foundation/catalogue_fixture.h"

using qv::test::Localized;

TEST(MessageCatalogue, RejectsMalformedFilesWithTheLine) {
    struct Case {
        const char* text;
        const char* where;
    } cases[] = {
        {"", ""},
        {"# only a comment\n", ""},
        {"lang\tde\n", "line 1"},
        {"key\tde\txx\n", "line 1"},
        {"key\tde\tde\n", "line 1"},
        {"key\tde\nOpen\tÖffnen\textra\n", "line 2"},
        {"key\tde\n\tleer\n", "line 2"},
        {"key\tde\nOpen\tbad\\q\n", "line 2"},
        {"key\tde\nOpen\t\xC3\n", "line 2"},
        {"key\tde\n\n# c\nOpen\ta\nOpen\tb\n", "line 5"},
    };
    for (const auto& c : cases) {
        auto r = qv::MessageCatalogue::parse(c.text);
        ASSERT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.failure().where, c.where) << c.text;
        EXPECT_FALSE(r.error().empty());
    }
    auto missing = qv::MessageCatalogue::load("/nonexistent/messages.tsv");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().where, "/nonexistent/messages.tsv");
}

TEST(MessageCatalogue, SortsKeysAndKeepsColumnsAndEscapes) {
    auto r = qv::MessageCatalogue::parse("key\tru\tde\r\nb\tб\tB\na\t\tA\\tz\nc\n\\#1\t\t#\n");
    ASSERT_TRUE(r.ok()) << r.error();
    const auto& cat = *r;
    ASSERT_EQ(cat.size(), 4);
    EXPECT_STREQ(cat.entry(0, cat.find("#1")), "#");
    EXPECT_STREQ(cat.key(3), "c");
    EXPECT_STREQ(cat.key(1), "a");
    EXPECT_EQ(cat.find("b"), 2);
    EXPECT_EQ(cat.find("d"), -1);
    EXPECT_EQ(cat.find(""), -1);
    EXPECT_EQ(cat.find(nullptr), -1);
    EXPECT_STREQ(cat.entry(0, 1), "A\tz");  // column 0 is German
    EXPECT_EQ(cat.entry(8, 1), nullptr);     // Russian has no text for "a"
    EXPECT_STREQ(cat.entry(8, 2), "б");
    EXPECT_EQ(cat.entry(0, 3), nullptr);
    EXPECT_EQ(cat.entry(3, 2), nullptr);     // Italian is not in the file
}

TEST(Localization, MatchesTagsCaseInsensitively) {
    struct Case {
        const char* tag;
        const char* want;  // null: no match
    } cases[] = {
        {"de-CH", "de"},        {"zh-TW", "zh-Hant"},    {"zh-Hant-HK", "zh-Hant"},
        {"zh-CN", "zh-Hans"},   {"zh-SG", "zh-Hans"},    {"zh-Hans-CN", "zh-Hans"},
        {"zh-mo", "zh-Hant"},   {"zh", nullptr},         {"zh-XX", nullptr},
        {"pt-PT", "pt-BR"},     {"pt", "pt-BR"},         {"pt-br", "pt-BR"},
        {"EN", "en"},           {"en-GB", "en"},         {"fr-CA", "fr"},
        {"de", "de"},           {"xx", nullptr},         {"", nullptr},
        {"deu", nullptr},       {"ZH-HANS", "zh-Hans"},  {"sv-SE", nullptr},
    };
    for (const auto& c : cases) {
        int pos = qv::match_ui_language(c.tag);
        if (!c.want)
            EXPECT_EQ(pos, -1) << c.tag;
        else
            EXPECT_STREQ(pos < 0 ? "(none)" : qv::kUiLanguages[pos], c.want) << c.tag;
    }
}

TEST(Localization, SystemLanguageFollowsLanguageThenLocaleVariables) {
    struct Case {
        const char *language, *lc_all, *lc_messages, *lang, *want;
    } cases[] = {
        {"sv:pt_BR.UTF-8@x:de", nullptr, nullptr, "fr_FR.UTF-8", "pt-BR"},
        {"zh:ja_JP", nullptr, nullptr, nullptr, "ja"},  // a bare zh falls through
        {nullptr, "C", "ru_RU.UTF-8", "de_DE", "ru"},   // C is skipped
        {"", "POSIX", "C.UTF-8", "es_ES.UTF-8", "es"},
        {nullptr, nullptr, nullptr, "zh_TW.UTF-8", "zh-Hant"},
        {"sv", "C", nullptr, "da_DK", ""},
    };
    auto put = [](const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    };
    for (const auto& c : cases) {
        put("LANGUAGE", c.language);
        put("LC_ALL", c.lc_all);
        put("LC_MESSAGES", c.lc_messages);
        put("LANG", c.lang);
        EXPECT_EQ(qv::system_ui_language(), c.want) << (c.language ? c.language : "-");
    }
    // A wanted tag that matches wins; one that does not follows the system, then English.
    put("LANGUAGE", "it_IT");
    EXPECT_EQ(qv::resolve_ui_language("fr-CA"), "fr");
    EXPECT_EQ(qv::resolve_ui_language("xy"), "it");
    EXPECT_EQ(qv::resolve_ui_language(""), "it");
    put("LANGUAGE", nullptr);
    put("LC_ALL", nullptr);
    put("LC_MESSAGES", nullptr);
    put("LANG", nullptr);
    EXPECT_EQ(qv::resolve_ui_language(""), "en");
}

TEST_F(Localized, StartUpAppliesTheSettingOrTheSystemLanguage) {
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    ::unsetenv("LANG");
    ::setenv("LANGUAGE", "ru_RU.UTF-8", 1);
    struct Case {
        const char *setting, *want;
    } cases[] = {{"fr-CA", "fr"}, {"xy", "ru"}, {"", "ru"}, {"zh-TW", "zh-Hant"}};
    for (const auto& c : cases) {
        qv::settings::set_string("qv_ui_language", c.setting);
        EXPECT_EQ(qv::init_ui_language(), c.want) << c.setting;
        EXPECT_EQ(qv::current_ui_language(), c.want);
    }
    ::setenv("LANGUAGE", "sv", 1);
    qv::settings::set_string("qv_ui_language", "");
    EXPECT_EQ(qv::init_ui_language(), "en");
    ::unsetenv("LANGUAGE");
}

TEST(Localization, PluralCategories) {
    struct Case {
        const char* tag;
        int n, want;
    } cases[] = {
        {"ru", 1, 0},    {"ru", 21, 0},   {"ru", 101, 0},  {"ru", 2, 1},    {"ru", 4, 1},
        {"ru", 22, 1},   {"ru", 104, 1},  {"ru", -3, 1},   {"ru", 0, 2},    {"ru", 5, 2},
        {"ru", 11, 2},   {"ru", 12, 2},   {"ru", 14, 2},   {"ru", 20, 2},   {"ru", 111, 2},
        {"ru", 112, 2},  {"fr", 0, 0},    {"fr", 1, 0},    {"fr", 2, 3},    {"pt-BR", 0, 0},
        {"en", 0, 3},    {"en", 1, 0},    {"de", -1, 0},   {"de", 2, 3},    {"ja", 1, 3},
        {"zh-Hant", 1, 3}, {nullptr, 1, 3}, {"ru", INT32_MIN, 2}, {"en", INT32_MIN, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qv::plural_category(c.tag, c.n), c.want) << (c.tag ? c.tag : "null") << " " << c.n;
}

TEST_F(Localized, EnglishReturnsTheKeyPointer) {
    qv::apply_ui_language("en");
    EXPECT_EQ(qv::current_ui_language(), "en");
    const char* key = "Open";
    EXPECT_EQ(qv::tr(key), key);
    const char* unknown = "Not in the catalogue";
    EXPECT_EQ(qv::tr(unknown), unknown);
    EXPECT_EQ(qv::tr(nullptr), nullptr);
    EXPECT_EQ(qv::catalogue_text("Open"), nullptr);
    EXPECT_EQ(qv::message_index(""), -1);
    EXPECT_EQ(qv::message_index(nullptr), -1);
    EXPECT_GE(qv::message_index("Open"), 0);
}

TEST_F(Localized, LooksUpTheCurrentLanguageAndFallsBackToTheKey) {
    qv::apply_ui_language("de-AT");
    EXPECT_EQ(qv::current_ui_language(), "de");
    EXPECT_STREQ(qv::tr("Open"), "Öffnen");
    EXPECT_STREQ(qv::tr("Two\tfields\nand a line"), "Zwei\tFelder\nund eine Zeile");
    const char* unknown = "Not in the catalogue";
    EXPECT_EQ(qv::tr(unknown), unknown);
    qv::apply_ui_language("fr");
    const char* only_german = "Only German";
    EXPECT_EQ(qv::tr(only_german), only_german);
    qv::apply_ui_language("it");  // a language with no column in this catalogue
    EXPECT_STREQ(qv::tr("Open"), "Open");
    qv::apply_ui_language("klingon");
    EXPECT_EQ(qv::current_ui_language(), "en");
}

TEST_F(Localized, TrStringNeverRefersToATemporaryArgument) {
    qv::apply_ui_language("de");
    const std::string& held = qv::tr_string(std::string("Not in the catalogue, ") + "built on the fly");
    EXPECT_EQ(held, "Not in the catalogue, built on the fly");
    const std::string& translated = qv::tr_string(std::string("Save"));
    EXPECT_EQ(translated, "Sichern");
}

TEST_F(Localized, WideLookupsAndTheEllipsisStem) {
    qv::apply_ui_language("de");
    EXPECT_EQ(qv::tr_wstring("Document"), u"Dokument");
    EXPECT_EQ(qv::tr_wstring("Document\xE2\x80\xA6"), u"Dokument\u2026");
    EXPECT_EQ(qv::tr_wstring("Unknown\xE2\x80\xA6"), u"Unknown\u2026");
    EXPECT_EQ(qv::tr_wstring("\xE2\x80\xA6"), u"\u2026");
    EXPECT_EQ(qv::tr_wstring(nullptr), u"");
    const char16_t* unknown = u"Not here";
    EXPECT_EQ(qv::tr_wide(unknown), unknown);
    EXPECT_EQ(std::u16string(qv::tr_wide(u"Close")), u"Schließen");
    EXPECT_EQ(qv::tr_wide(u"Close"), qv::tr_wide(u"Close"));  // cached once
    EXPECT_EQ(qv::tr_wide_string(u"Save"), u"Sichern");
    qv::apply_ui_language("en");
    const char16_t* key = u"Close";
    EXPECT_EQ(qv::tr_wide(key), key);
}

TEST_F(Localized, ConcurrentWideLookupsShareOneEntry) {
    qv::apply_ui_language("ru");
    const char16_t* a = nullptr;
    const char16_t* b = nullptr;
    std::thread ta([&] { a = qv::tr_wide(u"Open"); });
    std::thread tb([&] { b = qv::tr_wide(u"Open"); });
    ta.join();
    tb.join();
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::u16string(a), u"Открыть");
}

TEST_F(Localized, PluralFormsWithFallbacks) {
    struct Case {
        const char* lang;
        int n;
        const char* want;
    } cases[] = {
        {"en", 1, "1 page"},        {"en", 0, "0 pages"},        {"en", 5, "5 pages"},
        {"de", 1, "1 Seite"},       {"de", 0, "0 Seiten"},       {"fr", 0, "0 page"},
        {"fr", 1, "1 page"},        {"fr", 2, "2 pages"},        {"ru", 1, "1 страница"},
        {"ru", 3, "3 страницы"},    {"ru", 11, "11 страниц"},    {"ru", 21, "21 страница"},
        {"ja", 1, "1 ページ"},      {"en", -1, "-1 pages"},      {"ru", -3, "-3 страницы"},
    };
    for (const auto& c : cases) {
        qv::apply_ui_language(c.lang);
        EXPECT_EQ(qv::format_plural("1 page", "%d pages", c.n), c.want) << c.lang << " " << c.n;
    }
    qv::apply_ui_language("de");
    // German has no "#few": the "#other" form; a key with no forms: the bare key's text.
    EXPECT_STREQ(qv::plural_text("%d Links", qv::kPluralFew), "%d Verknüpfungen");
    EXPECT_STREQ(qv::plural_text("%d frames", qv::kPluralOne), "%d Rahmen (Grundform)");
    EXPECT_EQ(qv::plural_text("nothing like it", qv::kPluralOne), nullptr);
    qv::apply_ui_language("ru");
    EXPECT_STREQ(qv::plural_text("%d Links", qv::kPluralOther), "%d ссылок");  // bare key
    EXPECT_STREQ(qv::tr_plural("%d Link", "%d Links", 2), "%d ссылки");
    qv::apply_ui_language("en");
    EXPECT_EQ(qv::plural_text("%d Links", qv::kPluralOne), nullptr);
    const char* singular = "%d Link";
    EXPECT_EQ(qv::tr_plural(singular, "%d Links", 1), singular);
    EXPECT_EQ(qv::format_plural(nullptr, "%d Links", 1), "1 Links");
    EXPECT_EQ(qv::format_plural("x", "%d of %d", 4), "4 of %d");
    EXPECT_EQ(qv::format_plural("x", "100%% of %d", 4), "100%% of 4");
}

TEST_F(Localized, WidePluralsAreInterned) {
    qv::apply_ui_language("fr");
    const char16_t* one = qv::tr_plural_wide(u"1 page", u"%d pages", 0);
    EXPECT_EQ(std::u16string(one), u"%d page");
    EXPECT_EQ(one, qv::tr_plural_wide(u"1 page", u"%d pages", 1));
    EXPECT_EQ(qv::format_plural_wide(u"1 page", u"%d pages", 7), u"7 pages");
    qv::apply_ui_language("en");
    const char16_t* singular = u"1 page";
    EXPECT_EQ(qv::tr_plural_wide(singular, u"%d pages", 1), singular);
    EXPECT_EQ(qv::format_plural_wide(singular, u"%d pages", 1), u"1 page");
}

TEST_F(Localized, FormatLocalizedUsesTheTranslatedFormat) {
    EXPECT_EQ(qv::format_localized("%s of %d", "Page", 3), "Page of 3");
    qv::apply_ui_language("de");
    EXPECT_EQ(qv::format_localized("%s of %d", "Seite", 3), "Seite von 3");
    EXPECT_EQ(qv::format_localized("%s", ""), "");
}

TEST_F(Localized, FormatPluralMultiSkipsArgumentsTheFormDoesNotShow) {
    // English singular without the count: the integer argument is skipped by class.
    EXPECT_EQ(qv::format_plural_multi("One file in %s", "%d files in %s", 1, 1, "Docs"),
              "One file in Docs");
    EXPECT_EQ(qv::format_plural_multi("One file in %s", "%d files in %s", 3, 3, "Docs"),
              "3 files in Docs");
    // Same class, but the text differs from the count: taken.
    std::string overset = qv::format_plural_multi("OVERSET from %d — 1 byte nobody draws",
                                                  "OVERSET from %d — %d bytes nobody draws", 1, 7, 1);
    EXPECT_EQ(overset.rfind("OVERSET from 7", 0), 0u) << overset;
    EXPECT_EQ(overset, "OVERSET from 7 — 1 byte nobody draws");
    // 64-bit and double directives read their arguments with the right types.
    EXPECT_EQ(qv::format_plural_multi("one byte in %.1f s", "%lld bytes in %.1f s", 5, 5LL, 2.25),
              "5 bytes in 2.2 s");
    EXPECT_EQ(qv::format_plural_multi("x", "%s and 50%%", 2, static_cast<const char*>(nullptr)),
              " and 50%");

    struct Case {
        const char* lang;
        int n;
        const char* want;
    } cases[] = {
        {"de", 1, "Eine Datei in Docs"},  {"de", 4, "4 Dateien in Docs"},
        {"fr", 0, "0 fichier dans Docs"}, {"ru", 3, "3 файла в Docs"},
        {"ja", 1, "1 個のファイル (Docs)"},
    };
    for (const auto& c : cases) {
        qv::apply_ui_language(c.lang);
        EXPECT_EQ(qv::format_plural_multi("One file in %s", "%d files in %s", c.n, c.n, "Docs"),
                  c.want)
            << c.lang;
    }
    qv::apply_ui_language("de");
    EXPECT_EQ(qv::format_plural_multi("one byte in %.1f s", "%lld bytes in %.1f s", 1, 1LL, 0.5),
              "ein Byte in 0.5 s");
}
