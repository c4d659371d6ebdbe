#include "io/effects/utf_conversion.h"

#include <gtest/gtest.h>

namespace {

TEST(UtfConversion, StrictRules) {
    const std::string city = "D\xC3\xBCsseldorf \xE2\x82\xAC \xF0\x9F\x98\x80";
    EXPECT_EQ(qv::wstring_to_utf8(qv::utf8_to_wstring(city)), city);
    EXPECT_EQ(qv::utf8_to_wstring(city).size(), 15u);  // the emoji is a surrogate pair

    // Invalid UTF-8 anywhere gives nothing.
    for (const std::string& bad : {std::string("a\xFF"), std::string("\xC0\xAF"),
                                  std::string("\xED\xA0\x80"), std::string("ok\xE2\x82")})
        EXPECT_TRUE(qv::utf8_to_wstring(bad).empty()) << bad;

    // Conversion stops at the first NUL; the wide side keeps its NULs.
    EXPECT_EQ(qv::utf8_to_wstring(std::string("ab\0cd", 5)), u"ab");
    EXPECT_TRUE(qv::utf8_to_wstring(std::string("\0x", 2)).empty());
    EXPECT_EQ(qv::wstring_to_utf8(std::u16string(u"ab\0cd", 5)), std::string("ab\0cd", 5));

    // A lone surrogate becomes U+FFFD.
    EXPECT_EQ(qv::wstring_to_utf8(std::u16string{u'a', char16_t(0xD800), u'b'}),
              "a\xEF\xBF\xBD" "b");
    EXPECT_TRUE(qv::wstring_to_utf8(u"").empty());
}

}  // namespace
