// The hyphenation and word-break providers: what the composer keeps of their answers, when the
// word-break provider is asked at all, and slots read by many composing threads at once.
#include "text/composer/break_providers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/text/composer/scoped_provider.h"

namespace svgscene {
namespace {

using Points = std::vector<std::size_t>;

const std::string kThai = "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";

TEST(BreakProviders, WithoutProvidersNothingIsFound) {
    ScopedProvider h(hyphenation_provider(), nullptr);
    ScopedProvider w(word_break_provider(), nullptr);
    EXPECT_EQ(hyphenation_points("hyphenation", "en"), Points{});
    EXPECT_EQ(word_break_positions(kThai, "th"), Points{});
}

TEST(BreakProviders, OnlyInteriorOffsetsAreKept) {
    ScopedProvider h(hyphenation_provider(), [](const std::string&, const std::string& lang) {
        return lang == "en" ? Points{0, 6, 2, 11, 40, 6} : Points{};
    });
    EXPECT_EQ(hyphenation_points("hyphenation", "en"), (Points{6, 2, 6})) << "in the given order";
    EXPECT_EQ(hyphenation_points("hyphenation", "de"), Points{});
    EXPECT_EQ(hyphenation_points("", "en"), Points{});

    std::string seen_language;
    ScopedProvider w(word_break_provider(), [&](const std::string& text, const std::string& lang) {
        seen_language = lang;
        return Points{0, 9, 3, text.size(), 9};
    });
    EXPECT_EQ(word_break_positions(kThai, "th"), (Points{3, 9}));
    EXPECT_EQ(seen_language, "th");
}

TEST(BreakProviders, LatinTextNeverReachesTheWordBreaker) {
    int calls = 0;
    ScopedProvider w(word_break_provider(), [&](const std::string&, const std::string&) {
        ++calls;
        return Points{2};
    });
    EXPECT_EQ(word_break_positions("hyphenation caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", "en"),
              Points{});
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(word_break_positions("ab" + kThai, "th"), (Points{2}));
    EXPECT_EQ(calls, 1);
}

TEST(BreakProviders, ComplexScriptRanges) {
    struct Case {
        const char* text;
        bool want;
    } cases[] = {
        {"\xE0\xB8\x81", true},           // U+0E01 Thai
        {"\xE0\xBA\x81", true},           // U+0E81 Lao
        {"\xE1\x80\x80", true},           // U+1000 Myanmar
        {"\xE1\x9E\x80", true},           // U+1780 Khmer
        {"\xE1\xA5\x90", true},           // U+1950 Tai Le
        {"\xE1\xA8\xA0", true},           // U+1A20 Tai Tham
        {"\xEA\xA7\xA0", true},           // U+A9E0 Myanmar Extended-B
        {"\xEA\xA9\xA0", true},           // U+AA60 Myanmar Extended-A
        {"\xE1\xA8\x9F", false},          // U+1A1F, just before Tai Tham
        {"\xE3\x81\x82", false},          // hiragana
        {"\xE0\xB8", false},              // a cut sequence decodes as its lead byte
        {"abc", false},
    };
    for (const Case& c : cases) {
        const std::string t = c.text;
        EXPECT_EQ(has_complex_script(t, 0, t.size()), c.want) << t;
    }
    const std::string mixed = "ab" + kThai;
    EXPECT_FALSE(has_complex_script(mixed, 0, 2));
    EXPECT_TRUE(has_complex_script(mixed, 2, 1000));
}

TEST(BreakProvidersThreads, ComposingThreadsReadWhileALateInstallSwaps) {
    ScopedProvider h(hyphenation_provider(),
                     [](const std::string&, const std::string&) { return Points{1}; });
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const Points p = hyphenation_points("word", "en");
                if (p != Points{1} && p != Points{2}) ++wrong;
            }
        });
    }
    for (int i = 0; i < 200; ++i) {
        set_area_hyphenator([](const std::string&, const std::string&) { return Points{2}; });
        set_area_hyphenator([](const std::string&, const std::string&) { return Points{1}; });
    }
    stop = true;
    for (auto& r : readers) r.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace svgscene
