// GREP styles: per-subject anchors, multi-byte offsets, empty matches, invalid expressions beside
// valid ones, and the bounded work of pathological expressions.
#include "text/story/grep_styles.h"

#include <gtest/gtest.h>

namespace {

using idml::proxy::GrepStyle;
using idml::proxy::StyleSpan;

struct Span {
    std::uint64_t start;
    std::uint64_t end;
};

TEST(GrepStyles, SpansOfOneExpression) {
    struct Case {
        const char* expression;
        std::string text;
        std::vector<Span> spans;
        bool error;
    };
    const Case cases[] = {
        {"^a", "aaa", {{0, 1}, {1, 2}, {2, 3}}, false},
        {"x*", "abc", {}, false},
        {"[0-9]", "\xC3\xA9" "1", {{2, 3}}, false},
        {"b", "\xF0\x9F\x98\x80" "b", {{4, 5}}, false},
        {".", "\xF0\x9F\x98\x80", {{0, 4}}, false},
        {"\\Aab", "abab", {{0, 2}, {2, 4}}, false},
        {"b\\z", "abab", {{3, 4}}, false},
        {"b\\Z", "abab", {{3, 4}}, false},
        {"\\\\A", "x\\A", {{1, 3}}, false},
        {"\\bcat", "concat cat", {{7, 10}}, false},
        {"(a", "aaa", {}, true},
        {"\\n.+", "ab", {}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        auto spans = idml::proxy::apply_grep_styles(c.text, {{"S", c.expression}}, &errors);
        ASSERT_EQ(spans.size(), c.spans.size()) << c.expression;
        for (std::size_t k = 0; k < spans.size(); ++k) {
            EXPECT_EQ(spans[k].start, c.spans[k].start) << c.expression;
            EXPECT_EQ(spans[k].end, c.spans[k].end) << c.expression;
            EXPECT_EQ(spans[k].character_style, "S");
        }
        EXPECT_EQ(errors.size(), c.error ? 1u : 0u) << c.expression;
    }
}

TEST(GrepStyles, InvalidExpressionsBesideValidOnes) {
    std::vector<std::string> errors;
    std::vector<GrepStyle> list = {{"A", "(b"}, {"B", "b"}, {"", "(("}, {"C", ""}, {"D", "[z"}};
    auto spans = idml::proxy::apply_grep_styles("abc", list, &errors);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0], (StyleSpan{1, 2, "B"}));
    EXPECT_EQ(errors, (std::vector<std::string>{"(b", "[z"}));
    EXPECT_EQ(idml::proxy::apply_grep_styles("abc", list, nullptr).size(), 1u);
    std::string error;
    EXPECT_FALSE(idml::proxy::check_grep_expression("", &error));
    EXPECT_EQ(error, "the expression is empty");
    EXPECT_FALSE(idml::proxy::check_grep_expression("a(b", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(idml::proxy::check_grep_expression("(?<=a)b[[:digit:]](?i)x", nullptr));
    EXPECT_EQ(idml::proxy::grep_to_ecmascript("\\A\\\\z\\Z\\"), u"^\\\\z$\\");
}

TEST(GrepStyles, WideningMapsEveryUnitToItsCodePoint) {
    std::u16string units;
    std::vector<std::uint64_t> offsets;
    idml::proxy::widen_with_offsets("a\xC3\xA9\xF0\x9F\x98\x80\xC3", units, offsets);
    EXPECT_EQ(units, (std::u16string{u'a', u'\u00E9', 0xD83D, 0xDE00, 0xC3}));
    EXPECT_EQ(offsets, (std::vector<std::uint64_t>{0, 1, 3, 3, 7, 8}));
}

TEST(GrepStyles, PathologicalSearchesEndInTheErrorList) {
    std::vector<std::string> errors;
    const std::string backtracking = std::string(30, 'a') + "b";
    auto spans = idml::proxy::apply_grep_styles(backtracking, {{"S", "(a+)+$"}}, &errors);
    EXPECT_TRUE(spans.empty());
    EXPECT_EQ(errors, (std::vector<std::string>{"(a+)+$"}));

    errors.clear();
    const std::string lookahead = std::string(1000000, 'a') + "Z";
    spans = idml::proxy::apply_grep_styles(lookahead, {{"S", "a(?=[^Z]*Z)"}, {"T", "Z"}}, &errors);
    EXPECT_EQ(errors, (std::vector<std::string>{"a(?=[^Z]*Z)"}));
    ASSERT_FALSE(spans.empty());
    EXPECT_EQ(spans.back(), (StyleSpan{1000000, 1000001, "T"}));
}

}  // namespace
