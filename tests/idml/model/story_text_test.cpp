// Story text helpers: reference decoding, placeholders, special-character kinds, page-number
// substitution and the range-attribute predicates.
#include <gtest/gtest.h>

#include "idml/model/story_text.h"
#include "idml/package/xml_text.h"

namespace {

std::string ph(idml::MarkerKind kind) { return idml::marker_placeholder(kind); }

}  // namespace

TEST(StoryText, DecodesReferencesOneLevelAndLeavesOthersLiteral) {
    const std::pair<const char*, const char*> cases[] = {
        {"a &amp;amp; b", "a &amp; b"}, {"&AMP;", "&AMP;"},   {"&nbsp;", "&nbsp;"},
        {"x &", "x &"},                 {"&#65;", "A"},       {"&#x41;", "A"},
        {"&#X41;", "A"},                {"&#0065;", "A"},     {"&#x;", "&#x;"},
        {"&#;", "&#;"},                 {"&#65", "&#65"},     {"&#0;", "&#0;"},
        {"&#xD800;", "&#xD800;"},       {"&#x110000;", "&#x110000;"},
        {"&#x1F600;", "\xF0\x9F\x98\x80"},
        {"&#99999999999999999999;", "&#99999999999999999999;"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(idml::xml_unescape(in), out) << in;
    std::string appended;
    std::size_t consumed = 0;
    EXPECT_TRUE(idml::decode_char_ref("x&#x41;y", 1, appended, consumed));
    EXPECT_EQ(appended, "A");
    EXPECT_EQ(consumed, 6u);
    EXPECT_FALSE(idml::decode_char_ref("&#65", 0, appended, consumed));
    EXPECT_EQ(appended, "A");
}

TEST(StoryText, Utf8Encoding) {
    EXPECT_EQ(idml::utf8_of(0x41), "A");
    EXPECT_EQ(idml::utf8_of(0xE9), "\xC3\xA9");
    EXPECT_EQ(idml::utf8_of(0xFDD0), "\xEF\xB7\x90");
    EXPECT_EQ(idml::utf8_of(0x1F600), "\xF0\x9F\x98\x80");
}

TEST(StoryText, PlaceholdersAndMarkers) {
    EXPECT_EQ(ph(0), "");
    EXPECT_EQ(ph(15), "");
    EXPECT_EQ(ph(1), "\xEF\xB7\x90");
    EXPECT_EQ(ph(14), "\xEF\xB7\x9D");
    std::size_t length = 9;
    // Two bytes before the end, even when they begin a placeholder.
    EXPECT_EQ(idml::marker_at("ab\xEF\xB7", 2, length), 0u);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(idml::marker_at("a" + ph(12), 1, length), 12u);
    EXPECT_EQ(length, 3u);
    // U+FDDE lies just past the last kind; U+FFFD begins with EF too.
    EXPECT_FALSE(idml::has_marker("\xEF\xB7\x9E"));
    EXPECT_FALSE(idml::has_marker("\xEF\xBF\xBD"));
    EXPECT_EQ(idml::substitute_page_markers("a\xEF\xBF\xBD", "1", "2", "3", "S"), "a\xEF\xBF\xBD");
    EXPECT_TRUE(idml::has_marker("x" + ph(7)));
}

TEST(StoryText, SpecialCharacterKindsAndNames) {
    EXPECT_EQ(idml::marker_kind_for_ace(18, ""), 1u);
    EXPECT_EQ(idml::marker_kind_for_ace(18, "CurrentPageNumber"), 1u);
    EXPECT_EQ(idml::marker_kind_for_ace(18, "NextPageNumber"), 2u);
    EXPECT_EQ(idml::marker_kind_for_ace(18, "PreviousPageNumber"), 3u);
    EXPECT_EQ(idml::marker_kind_for_ace(19, ""), 4u);
    EXPECT_EQ(idml::marker_kind_for_ace(7, ""), 5u);
    EXPECT_EQ(idml::marker_kind_for_ace(8, ""), 6u);
    EXPECT_EQ(idml::marker_kind_for_ace(3, ""), 7u);
    EXPECT_EQ(idml::marker_kind_for_ace(4, ""), 0u);
    const char* names[] = {"current",    "next",           "previous",      "section",
                           "indenthere", "rightindenttab", "endnestedstyle"};
    for (idml::MarkerKind k = 1; k <= 7; ++k) EXPECT_EQ(idml::marker_kind_by_name(names[k - 1]), k);
    EXPECT_EQ(idml::marker_kind_by_name("Current"), 0u);
    EXPECT_EQ(idml::page_number_type_of(2), "NextPageNumber");
    EXPECT_EQ(idml::page_number_type_of(3), "PreviousPageNumber");
    EXPECT_EQ(idml::page_number_type_of(1), "");
}

TEST(StoryText, SubstitutesPageAndSectionMarkers) {
    EXPECT_EQ(idml::substitute_page_markers("p. " + ph(1) + "/" + ph(4), "7", "8", "6", "A"),
              "p. 7/A");
    EXPECT_EQ(idml::substitute_page_markers(ph(2) + ph(3) + "x" + ph(5), "7", "8", "6", "A"),
              "86x");
}

TEST(StoryText, LiteralPlaceholderCodePointsAreNeutralised) {
    // A "&#xFDD0;" typed into Content must not become a page number.
    EXPECT_EQ(idml::neutralize_placeholders(idml::xml_unescape("a&#xFDD0;b")), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(idml::neutralize_placeholders("plain"), "plain");
}

TEST(StoryText, RangeAttributePredicatesAndCaseOnlyDifference) {
    EXPECT_TRUE(idml::is_applied_style_attr("AppliedParagraphStyle"));
    EXPECT_TRUE(idml::is_applied_style_attr("AppliedCharacterStyle"));
    EXPECT_FALSE(idml::is_applied_style_attr("AppliedObjectStyle"));
    for (const char* n : {"PageNumberType", "GotoNextX", "GoToNextX", "ParagraphBreakType",
                          "AppliedConditions"})
        EXPECT_TRUE(idml::is_structural_range_attr(n)) << n;
    EXPECT_FALSE(idml::is_structural_range_attr("pagenumbertype"));
    EXPECT_TRUE(idml::differs_only_in_case("abc", "ABC"));
    EXPECT_FALSE(idml::differs_only_in_case("abc", "abc"));
    EXPECT_FALSE(idml::differs_only_in_case("caf\xC3\xA9", "CAF\xC3\x89"));
    EXPECT_FALSE(idml::differs_only_in_case("ab", "abc"));
    EXPECT_FALSE(idml::differs_only_in_case("", ""));
    EXPECT_FALSE(idml::differs_only_in_case("a[", "A{"));  // bit 0x20 alone is not a letter
}
