// Hyphenation with the hyph-utf8 files the set-up script extracts into the asset folder: what a
// user sees for English and German words. Skipped when the patterns were never extracted, except
// under the README's test command (QV_REQUIRE_ASSETS), where their absence is a failure.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "text/shaping/hyphenator.h"

namespace svgscene {
namespace {

using Points = std::vector<std::size_t>;

bool require_assets() {
    const char* v = std::getenv("QV_REQUIRE_ASSETS");
    return v && *v && std::string(v) != "0";
}

class HyphenationAssets : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string& folder = hyph_patterns_folder();
        bool complete = !folder.empty();
        for (const char* tag : {"en-us", "en-gb", "de-1996"}) {
            complete = complete && std::filesystem::is_regular_file(
                                       folder + "/" + tag + "/hyph-" + tag + ".pat.txt");
        }
        if (complete) return;
        if (require_assets()) {
            FAIL() << "hyph-utf8 patterns for en-us, en-gb and de-1996 are missing from the asset "
                      "folder (run scripts/install-deps.sh, then build)";
        }
        GTEST_SKIP() << "hyphenation patterns not extracted (scripts/install-deps.sh)";
    }
};

TEST_F(HyphenationAssets, EnglishWordsFollowThePatternsAndExceptions) {
    EXPECT_EQ(pattern_hyphenation_points("hyphenation", "en-US"), (Points{2, 6}));  // hy-phen-ation
    EXPECT_EQ(pattern_hyphenation_points("Hyphenation", "en-US"), (Points{2, 6}));
    EXPECT_EQ(pattern_hyphenation_points("associate", "en-US"), (Points{2, 4}));    // as-so-ciate
    EXPECT_EQ(pattern_hyphenation_points("present", "en-US"), Points{});            // listed unbroken
    EXPECT_EQ(pattern_hyphenation_points("hyphenation", "en-GB").empty(), false);
    // Never fewer than two letters before a break or three after it.
    for (const char* word : {"hyphenation", "characteristically", "reformation", "table"}) {
        const std::string w(word);
        for (const std::size_t p : pattern_hyphenation_points(w, "en-US")) {
            EXPECT_GE(p, 2u) << word;
            EXPECT_LE(p, w.size() - 3) << word;
        }
    }
}

TEST_F(HyphenationAssets, GermanWordsWithUtf8Offsets) {
    EXPECT_EQ(pattern_hyphenation_points("Silbentrennung", "de-DE"), (Points{3, 6, 10}));
    // Bü-cher: ü is two bytes, so the break sits at byte 3.
    EXPECT_EQ(pattern_hyphenation_points("B\xC3\xBC" "cher", "de"), (Points{3}));
    for (const std::size_t p : pattern_hyphenation_points("Gr\xC3\xB6\xC3\x9F" "enordnung", "de")) {
        EXPECT_NE(p, 3u) << "never inside the two bytes of \xC3\xB6";
        EXPECT_NE(p, 5u) << "never inside the two bytes of \xC3\x9F";
    }
}

TEST_F(HyphenationAssets, AnUnknownLanguageWarnsOnceAndHyphenatesNothing) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(pattern_hyphenation_points("hyphenation", "zh-CN"), Points{});
    EXPECT_EQ(pattern_hyphenation_points("characteristically", "zh-CN"), Points{});
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string line =
        "QUORVEL hyphenation: no patterns for \"zh-CN\" (no hyph-utf8 language): words in this "
        "language are not hyphenated\n";
    EXPECT_EQ(err, line);
}

}  // namespace
}  // namespace svgscene
