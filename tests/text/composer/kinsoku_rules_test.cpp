// Kinsoku: the built-in and custom character classes, the break test with bunri kinshi and
// rensuuji, the adjusting search per kinsoku type, and several threads asking at once.
#include "text/composer/kinsoku_rules.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "text/composer/utf8_positions.h"

using svgscene::KinsokuSpec;

namespace {

const std::string kMaru = "\xE3\x80\x82";    // 。 may not begin a line
const std::string kKagi = "\xE3\x80\x8C";    // 「 may not end a line
const std::string kDots = "\xE2\x80\xA6";    // …
const std::string kDash = "\xE2\x80\x94";    // —
const std::string kKan = "\xE6\xBC\xA2";     // 漢
const std::string kTouten = "\xE3\x80\x81";  // 、

std::shared_ptr<const svgscene::CodePointSet> set(svgscene::CodePointSet s) {
    return std::make_shared<const svgscene::CodePointSet>(std::move(s));
}

bool allowed(const std::string& a, const std::string& b, const KinsokuSpec& spec = {}) {
    const std::string text = "x" + a + b + "x";
    return svgscene::kinsoku_break_allowed(text, 0, 1 + a.size(), text.size(), spec);
}

}  // namespace

// First in the file, so that the built-in sets are first built while several composing threads
// ask at once (run under ThreadSanitizer).
TEST(KinsokuRules, ThreadsAskAtOnce) {
    const std::string text = kKagi + kKan + kMaru + kDots + kDots + "12";
    std::vector<std::thread> threads;
    std::atomic<int> refused{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            const KinsokuSpec spec;
            for (std::size_t at = svgscene::utf8_next(text, 0); at < text.size();
                 at = svgscene::utf8_next(text, at))
                if (!svgscene::kinsoku_break_allowed(text, 0, at, text.size(), spec)) ++refused;
        });
    }
    for (auto& t : threads) t.join();
    // After 「, before 。, between the two … and between 1 and 2: four boundaries per thread.
    EXPECT_EQ(refused.load(), 8 * 4);
}

TEST(KinsokuRules, BreakTests) {
    KinsokuSpec none_custom;
    none_custom.no_begin = set({0x3001});
    KinsokuSpec flags_off;
    flags_off.bunri_kinshi = false;
    flags_off.rensuuji = false;
    const struct {
        std::string before, after;
        const KinsokuSpec* spec;
        bool allowed;
    } cases[] = {
        {kKan, kMaru, nullptr, false},        {kKan, kMaru, &none_custom, true},
        {kKan, kTouten, &none_custom, false}, {kKagi, kKan, nullptr, false},
        {kKagi, kKan, &none_custom, true},    {kDots, kDots, nullptr, false},
        {kDots, kDash, nullptr, false},       {kDash, kKan, nullptr, true},
        {".", ".", nullptr, false},           {"-", "-", nullptr, false},
        {".", "-", nullptr, true},            {".", ".", &flags_off, true},
        {"1", "2", nullptr, false},           {"1", "2", &flags_off, true},
        {"1", "a", nullptr, true},            {kKan, kKan, nullptr, true},
        {"\xE2\x80\xBC", kKan, nullptr, true},  // ‼ may not begin, but may end
        {kKan, "\xE2\x80\xBC", nullptr, false},
    };
    const KinsokuSpec builtin;
    for (const auto& c : cases) {
        EXPECT_EQ(allowed(c.before, c.after, c.spec ? *c.spec : builtin), c.allowed)
            << c.before << "|" << c.after;
    }
    // The ends of the searched range always allow a break.
    const std::string text = kKan + kMaru;
    EXPECT_TRUE(svgscene::kinsoku_break_allowed(text, 3, 3, 6, builtin));
    EXPECT_TRUE(svgscene::kinsoku_break_allowed(text, 0, 3, 3, builtin));
    EXPECT_FALSE(svgscene::kinsoku_break_allowed(text, 0, 3, 6, builtin));
}

TEST(KinsokuRules, CharacterSets) {
    const KinsokuSpec builtin;
    EXPECT_TRUE(svgscene::kinsoku_no_begin(builtin, 0x3001));
    EXPECT_FALSE(svgscene::kinsoku_no_begin(builtin, 0x3000));
    EXPECT_TRUE(svgscene::kinsoku_no_end(builtin, 0xFF62));
    EXPECT_FALSE(svgscene::kinsoku_no_end(builtin, '('));
    EXPECT_TRUE(svgscene::kinsoku_hanging(builtin, 0xFF0E));
    EXPECT_FALSE(svgscene::kinsoku_hanging(builtin, '.'));

    // Only a hanging set: custom, so the other classes use the settings' empty (null) sets.
    KinsokuSpec hanging_only;
    hanging_only.hanging = set({'.'});
    EXPECT_TRUE(svgscene::kinsoku_hanging(hanging_only, '.'));
    EXPECT_FALSE(svgscene::kinsoku_hanging(hanging_only, 0x3002));
    EXPECT_FALSE(svgscene::kinsoku_no_begin(hanging_only, 0x3002));
    EXPECT_FALSE(svgscene::kinsoku_no_end(hanging_only, 0x300C));
    EXPECT_FALSE(svgscene::kinsoku_no_separate(hanging_only, 0x2026, 0x2026));

    // Other sets without a hanging set: nothing hangs. Empty sets count as none.
    KinsokuSpec no_end_only;
    no_end_only.no_end = set({'('});
    no_end_only.hanging = set({});
    EXPECT_FALSE(svgscene::kinsoku_hanging(no_end_only, 0x3002));
    EXPECT_TRUE(svgscene::kinsoku_no_end(no_end_only, '('));
    EXPECT_FALSE(svgscene::kinsoku_no_begin(no_end_only, 0x3002));
    KinsokuSpec empty_sets;
    empty_sets.no_begin = set({});
    empty_sets.no_separate = set({});
    EXPECT_TRUE(svgscene::kinsoku_hanging(empty_sets, 0x3002));
    EXPECT_TRUE(svgscene::kinsoku_no_begin(empty_sets, 0x3002));

    KinsokuSpec separate;
    separate.no_separate = set({'a', 'b'});
    EXPECT_TRUE(svgscene::kinsoku_no_separate(separate, 'a', 'b'));
    EXPECT_FALSE(svgscene::kinsoku_no_separate(separate, 'a', 'c'));
}

TEST(KinsokuRules, AdjustSearchPerType) {
    // 漢漢漢。x : the break before 。 (offset 9) is refused.
    const std::string text = kKan + kKan + kKan + kMaru + "x";
    const struct {
        std::int32_t type;
        std::optional<std::size_t> answer;
    } cases[] = {
        {0, 12},  // push in first: 。 comes onto the line
        {1, 6},   // push out first: one character back
        {2, 6},   // push out only
        {3, 6},
    };
    for (const auto& c : cases) {
        KinsokuSpec spec;
        spec.type = c.type;
        EXPECT_EQ(svgscene::kinsoku_adjust_break(text, 0, 9, text.size(), spec), c.answer)
            << c.type;
    }
    KinsokuSpec spec;
    EXPECT_EQ(svgscene::kinsoku_adjust_break(text, 0, 6, text.size(), spec), 6u);  // allowed

    // Push out only, with nowhere to go: the low end is not an answer.
    spec.type = 2;
    EXPECT_EQ(svgscene::kinsoku_adjust_break(text, 6, 9, text.size(), spec), std::nullopt);
    EXPECT_EQ(svgscene::kinsoku_adjust_break(text, 3, 9, text.size(), spec), 6u);
    // Push in first, but high cuts the forward search: backward wins.
    spec.type = 0;
    const std::string tail = kKan + kKan + kMaru + kMaru + kKan;
    EXPECT_EQ(svgscene::kinsoku_adjust_break(tail, 0, 6, 9, spec), 9u);  // high itself is allowed

    // ASCII letters stop both searches.
    const std::string latin = kKagi + "ab";
    for (std::int32_t type : {0, 1, 2, 3}) {
        spec.type = type;
        EXPECT_EQ(svgscene::kinsoku_adjust_break(latin, 0, 3, latin.size(), spec), std::nullopt)
            << type;
    }
    const std::string before_maru = "ab" + kMaru + "cd";
    spec.type = 2;
    EXPECT_EQ(svgscene::kinsoku_adjust_break(before_maru, 0, 2, before_maru.size(), spec),
              std::nullopt);
    spec.type = 0;
    EXPECT_EQ(svgscene::kinsoku_adjust_break(before_maru, 0, 2, before_maru.size(), spec), 5u);
    // Digits alone: the search moves past the run.
    spec.type = 1;
    const std::string digits = kKan + "1234" + kKan;
    EXPECT_EQ(svgscene::kinsoku_adjust_break(digits, 0, 5, digits.size(), spec), 3u);
    spec.type = 0;
    EXPECT_EQ(svgscene::kinsoku_adjust_break(digits, 0, 5, digits.size(), spec), 7u);
}

TEST(KinsokuRules, TheComposersBreak) {
    // 漢漢。漢: a candidate before 。 (offset 6).
    const std::string text = kKan + kKan + kMaru + kKan;
    KinsokuSpec spec;
    spec.type = 2;
    EXPECT_EQ(svgscene::kinsoku_break_for(text, 0, 6, text.size(), spec), 3u);  // pushed out
    spec.hang_type = 1;
    EXPECT_EQ(svgscene::kinsoku_break_for(text, 0, 6, text.size(), spec), 9u);  // 。 hangs
    EXPECT_EQ(svgscene::kinsoku_break_for(text, 0, 6, 8, spec), 3u);  // no room to hang
    // Nowhere to go: the adjusted candidate would not be after the line start.
    spec.hang_type = 0;
    EXPECT_EQ(svgscene::kinsoku_break_for(text, 3, 6, text.size(), spec), 6u);
    // An allowed candidate stays.
    EXPECT_EQ(svgscene::kinsoku_break_for(text, 0, 3, text.size(), spec), 3u);
}
