#include "foundation/text_encoding.h"

#include <vector>

#include "foundation/base64.h"
#include "foundation/log_formatted.h"
#include "foundation/ns_log.h"

#include <gtest/gtest.h>

TEST(TextEncoding, Utf8ToUtf16ReplacesEachInvalidSubpart) {
    struct Case {
        std::string in;
        std::u16string out;
    } cases[] = {
        {"", u""},
        {"\xC3\xA9", u"\u00E9"},
        {"\xFF", u"\uFFFD"},
        {"a\xF0\x9F\x98\x80z", u"a\U0001F600z"},           // surrogate pair
        {"\xE2\x82", u"\uFFFD"},                            // truncated at the end: one mark
        {"\xE2\x82x", u"\uFFFDx"},                          // truncated before ASCII
        {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong lead never starts a sequence
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},            // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\x80" "b", u"\uFFFDb"},                           // stray continuation
    };
    for (const auto& c : cases) EXPECT_EQ(qv::to_wide(c.in), c.out) << c.in;
}

TEST(TextEncoding, Utf16ToUtf8ReplacesUnpairedSurrogates) {
    struct Case {
        std::u16string in;
        std::string out;
    } cases[] = {
        {u"", ""},
        {std::u16string(1, char16_t(0xD800)), "\xEF\xBF\xBD"},
        {std::u16string{char16_t(0xDC00), u'a'}, "\xEF\xBF\xBD" "a"},
        {std::u16string{u'x', char16_t(0xD83D)}, "x\xEF\xBF\xBD"},
        {u"\u00E9\u20AC\U0001F600", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(qv::to_narrow(c.in), c.out);
    const std::string mixed = "Gr\xC3\xBC\xC3\x9F" "e \xE6\x97\xA5\xF0\x9F\x98\x80";
    EXPECT_EQ(qv::to_narrow(qv::to_wide(mixed)), mixed);
}

TEST(TextEncoding, TrimWide) {
    EXPECT_EQ(qv::trim_wide(u"\t x\n"), u"x");
    EXPECT_EQ(qv::trim_wide(u"   "), u"");
    EXPECT_EQ(qv::trim_wide(u""), u"");
    EXPECT_EQ(qv::trim_wide(u" a b "), u"a b");
}

TEST(TextEncoding, XmlEscapeKeepsAttributeWhitespaceAndDropsForbiddenControls) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a < b & 'c' \"d\" >", "a &lt; b &amp; &apos;c&apos; &quot;d&quot; &gt;"},
        {"a\tb\nc\rd", "a&#9;b&#10;c&#13;d"},
        {std::string("x\0y", 3), "x\xEF\xBF\xBDy"},
        {"\x01\x0B\x0C\x1F", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\x7F \xC3\xA9", "\x7F \xC3\xA9"},  // DEL and UTF-8 are legal as they stand
    };
    for (const auto& c : cases) EXPECT_EQ(qv::xml_escape_full(c.in), c.out);
}

TEST(Base64, EncodesWithPaddingAndDecodesForgivingly) {
    EXPECT_EQ(qvwin::base64_encode(""), "");
    EXPECT_EQ(qvwin::base64_encode("M"), "TQ==");
    EXPECT_EQ(qvwin::base64_encode("Ma"), "TWE=");
    EXPECT_EQ(qvwin::base64_encode("Man"), "TWFu");
    EXPECT_EQ(qvwin::base64_encode(std::string("\xFF\xFE\x00", 3)), "//4A");

    struct Case {
        std::string in, out;
    } cases[] = {
        {"TWFu", "Man"}, {"TW Fu\r\n", "Man"}, {"TWFu==", "Man"}, {"!!==", ""}, {"TQ", "M"},
    };
    for (const auto& c : cases) EXPECT_EQ(qvwin::base64_decode(c.in), c.out) << c.in;

    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(qvwin::base64_decode(qvwin::base64_encode(all)), all);
}

TEST(Base64, StrictDecodingSkipsOnlyPaddingAndBlanks) {
    struct Case {
        std::string in, out;
    };
    // "=" and blanks are skipped wherever they stand; anything else outside the alphabet refuses
    // the whole text.
    const Case strict_ok[] = {{"TWFu", "Man"}, {"TW\tFu\r\n", "Man"}, {"T=W=Fu", "Man"},
                              {"TQ", "M"},     {"", ""},                 {"T", ""}};
    for (const auto& c : strict_ok) {
        std::string out = "stale";
        EXPECT_TRUE(qvwin::base64_decode_strict(c.in, out)) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    for (const char* bad : {"TW-u", "TWFu!", "TWFu\v", "TW\xC3\xA9"}) {
        std::string out = "stale";
        EXPECT_FALSE(qvwin::base64_decode_strict(bad, out)) << bad;
        EXPECT_EQ(out, "") << bad;
    }
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    std::string back;
    ASSERT_TRUE(qvwin::base64_decode_strict(qvwin::base64_encode(all), back));
    EXPECT_EQ(back, all);
}

TEST(LogFormatted, WritesOneLineWithBothArguments) {
    std::vector<std::string> lines;
    ns::set_log_hook([&](const std::string& line) { lines.push_back(line); });
    qv::log_formatted("print %s to %@", "page 1", nullptr);
    ns::set_log_hook({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "print page 1 to (null)");
}
