// Hyphenation: exact points from a tiny hand-made pattern set (minimums, exceptions, runs split
// by foreign characters, UTF-8 offsets, upper case), the language-to-tag mapping, the one-time
// warning, concurrent use, and the installation into the composer.

#include "text/shaping/hyphenator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "text/composer/break_providers.h"

namespace svgscene {
namespace {

using Points = std::vector<std::size_t>;

// Breaks before every b-f and é; "c2d" forbids the break between c and d; "à1" allows one after
// à; ".a" only makes "a" a letter. The exceptions differ from what the patterns would say.
constexpr const char* kPatterns =
    "% tiny test patterns\n"
    "\xEF\xBB\xBF" "1b 1c\t1d 1e 1f 1\xC3\xA9 \xC3\xA0" "1 c2d % trailing comment 1z\r\n"
    "1b .a\n";
constexpr const char* kExceptions = "abc-def\nE-BCD-EF\nPRE-SENT\n";

// A patterns folder holding the tiny set under en-us and de-1996 (and nothing else).
class TinyPatterns {
public:
    TinyPatterns() {
        for (const char* tag : {"en-us", "de-1996"}) {
            const std::string sub = dir_.file(tag);
            std::filesystem::create_directories(sub);
            qv::test::write_file(sub + "/hyph-" + tag + ".pat.txt", kPatterns);
            qv::test::write_file(sub + "/hyph-" + tag + ".hyp.txt", kExceptions);
        }
        // A tag whose pattern file holds only comments counts as missing.
        std::filesystem::create_directories(dir_.file("fr"));
        qv::test::write_file(dir_.file("fr/hyph-fr.pat.txt"), "% nothing here\n");
    }
    const std::string& path() const { return dir_.path(); }

private:
    qv::test::TempDir dir_;
};

TEST(Hyphenator, PatternFilesParseIntoLettersLevelsAndAlphabet) {
    TinyPatterns folder;
    const auto set = load_hyph_patterns(folder.path(), "en-us");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->left_min, 2);
    EXPECT_EQ(set->right_min, 3);
    EXPECT_EQ(set->longest, 2u);
    EXPECT_EQ(set->patterns.size(), 9u) << "the repeated 1b is stored once";
    EXPECT_EQ(set->patterns.at(U"cd"), (std::vector<std::uint8_t>{0, 2, 0}));
    EXPECT_EQ(set->patterns.at(U"\u00E0"), (std::vector<std::uint8_t>{0, 1}));
    EXPECT_EQ(set->alphabet, (std::set<char32_t>{U'a', U'b', U'c', U'd', U'e', U'f', 0xE9, 0xE0}))
        << "nothing from the comment";
    EXPECT_EQ(set->exceptions.at(U"abcdef"), (std::vector<int>{3}));
    EXPECT_EQ(set->exceptions.at(U"ebcdef"), (std::vector<int>{1, 4}));
    EXPECT_EQ(set->exceptions.at(U"present"), (std::vector<int>{3})) << "stored lower-cased";
}

TEST(Hyphenator, ExactPointsFromTheTinySet) {
    TinyPatterns folder;
    Hyphenator h(folder.path(), [](const std::string&) {});
    struct Case {
        const char* word;
        const char* language;
        Points points;
    };
    const Case cases[] = {
        // en-us keeps 2 letters before and 3 after a break; de-1996 2 and 2.
        {"bbbbbb", "en-US", {2, 3}},
        {"bbbbbb", "de", {2, 3, 4}},
        {"BBBBBB", "en_US", {2, 3}},  // lower-cased before matching
        {"bbbb", "en-US", {}},        // 4 letters < 2 + 3
        {"bbbb", "de-DE", {2}},
        {"bbb", "de", {}},  // 3 bytes or fewer: never hyphenated
        // c2d outweighs 1d: no break between c and d.
        {"bbcdbb", "de", {2, 4}},
        // Offsets are bytes: à and é take two each.
        {"\xC3\xA0" "b\xC3\xA9" "cbbb", "de", {3, 5, 6, 7}},
        {"\xC3\x80" "B\xC3\x89" "CBBB", "de", {3, 5, 6, 7}},  // upper-case accents lower-cased too
        // A character outside the alphabet splits the word into separately hyphenated runs.
        {"bbbb7bbbb", "de", {2, 7}},
        {"bbbb-bbbbbb", "en-US", {7, 8}},
        // An exception overrides the patterns (which would give ab-cdef): abc-def.
        {"abcdef", "en-US", {3}},
        {"abcdef", "de", {3}},
        {"ABCDEF", "de", {3}},  // the word is lower-cased before the lookup
        // ...but keeps the minimums: e-bcd-ef loses both breaks in en-us, the first in de.
        {"ebcdef", "en-US", {}},
        {"ebcdef", "de", {4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(h.points(c.word, c.language), c.points) << c.word << " / " << c.language;
    }
}

TEST(Hyphenator, MalformedUtf8ReadsAsReplacementAndSplitsRuns) {
    TinyPatterns folder;
    Hyphenator h(folder.path(), [](const std::string&) {});
    // A lone continuation byte and a truncated sequence: each is one non-letter, one byte wide.
    EXPECT_EQ(h.points("bbbb\x80" "bbbb", "de"), (Points{2, 7}));
    EXPECT_EQ(h.points("bbbb\xC3", "de"), (Points{2}));
    EXPECT_EQ(h.points("\xE2\x82" "bbbb", "de"), (Points{4}));
}

TEST(Hyphenator, LanguagesWithoutPatternsWarnOncePerLanguage) {
    TinyPatterns folder;
    std::vector<std::string> lines;
    Hyphenator h(folder.path(), [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(h.points("bbbbbb", "zh-CN"), Points{});
    EXPECT_EQ(h.points("bbbbbbb", "zh-CN"), Points{});
    EXPECT_EQ(h.points("bbbbbb", "fr-FR"), Points{});  // in the table, file holds no pattern
    EXPECT_EQ(h.points("bbbbbb", "it"), Points{});     // in the table, no file at all
    EXPECT_EQ(h.points("bbbbbbbb", "it"), Points{});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "QUORVEL hyphenation: no patterns for \"zh-CN\" (no hyph-utf8 language): words in "
              "this language are not hyphenated\n");
    EXPECT_EQ(lines[1],
              "QUORVEL hyphenation: no patterns for \"fr-FR\" (pattern file missing or empty): "
              "words in this language are not hyphenated\n");
    EXPECT_NE(lines[2].find("\"it\""), std::string::npos);
}

TEST(Hyphenator, WarningLineIsCutAt255Characters) {
    std::vector<std::string> lines;
    Hyphenator h("", [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(h.points("bbbbbb", std::string(400, 'x')), Points{});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), 255u);
}

TEST(Hyphenator, NoFolderMeansNoSets) {
    Hyphenator h("", [](const std::string&) {});
    EXPECT_EQ(h.pattern_set("en-us"), nullptr);
    EXPECT_EQ(load_hyph_patterns("", "en-us"), nullptr);
    TinyPatterns folder;
    EXPECT_EQ(load_hyph_patterns(folder.path(), "xx"), nullptr) << "not a table tag";
    EXPECT_EQ(load_hyph_patterns(folder.path(), "EN-US"), nullptr) << "tags match exactly";
}

TEST(Hyphenator, ThreadsHyphenatingAtOnceAgreeWithOneThread) {
    TinyPatterns folder;
    Hyphenator h(folder.path(), [](const std::string&) {});
    std::vector<std::string> words;
    for (int i = 0; i < 200; ++i) words.push_back(std::string(4 + i % 9, 'b') + "7abcdef");
    std::vector<Points> expected;
    {
        Hyphenator reference(folder.path(), [](const std::string&) {});
        for (const auto& w : words) expected.push_back(reference.points(w, "de"));
    }
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (std::size_t i = 0; i < words.size(); ++i) {
                    if (h.points(words[i], t % 2 ? "de" : "de-DE") != expected[i]) ++mismatches[t];
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
}

TEST(HyphenationTag, LocaleNamesMapToHyphUtf8Tags) {
    const std::pair<const char*, const char*> cases[] = {
        {"en-US", "en-us"},       {"en", "en-us"},           {"EN_us", "en-us"},
        {"en-AU", "en-gb"},       {"en_GB", "en-gb"},        {"en-IN", "en-gb"},
        {"en-CA", "en-us"},       {"pt-BR", "pt"},           {"pt_PT", "pt"},
        {"de", "de-1996"},        {"de_DE", "de-1996"},      {"de-CH", "de-1996"},
        {"de-1901", "de-1901"},   {"de-DE-1901", "de-1901"}, {"de-CH-1901", "de-ch-1901"},
        {"de_ch_1901", "de-ch-1901"}, {"sr-Latn", "sh-latn"}, {"sr-Latn-RS", "sh-latn"},
        {"sr-RS-latn", "sh-latn"}, {"sr", "sh-cyrl"},        {"sr-Cyrl", "sh-cyrl"},
        {"no", "nb"},             {"nb_NO", "nb"},           {"nn", "nn"},
        {"el-GR", "el-monoton"},  {"fr_CA", "fr"},           {"hi-IN", "hi"},
        {"zh-CN", ""},            {"xx", ""},                {"sh", ""},
    };
    for (const auto& [language, tag] : cases) {
        EXPECT_EQ(hyph_tag_for_language(language), tag) << language;
    }
}

TEST(HyphenationTag, AnEmptyLanguageUsesTheUsersLocale) {
    {
        qv::test::ScopedEnv env("LC_ALL", "de_CH.UTF-8@euro");
        EXPECT_EQ(default_locale_name(), "de_CH");
        EXPECT_EQ(hyph_tag_for_language(""), "de-1996");
    }
    {
        qv::test::ScopedEnv env("LC_ALL", "en_GB.UTF-8");
        EXPECT_EQ(hyph_tag_for_language(""), "en-gb");
    }
    {
        qv::test::ScopedEnv env("LC_ALL", "C");
        EXPECT_EQ(default_locale_name(), "");
        EXPECT_EQ(hyph_tag_for_language(""), "");
    }
}

// Run twice by ctest: with the build's asset folder, and with one that has no patterns.
TEST(HyphenationInstall, InstallsIntoTheComposerOnlyWithAPatternsFolder) {
    const bool installed = install_pattern_hyphenation();
    EXPECT_EQ(installed, !hyph_patterns_folder().empty());
    const auto fn = hyphenation_provider().get();
    EXPECT_EQ(static_cast<bool>(fn), installed);
    if (fn) {
        EXPECT_EQ((*fn)("bbb", "en-US"), Points{});
    }
}

}  // namespace
}  // namespace svgscene
