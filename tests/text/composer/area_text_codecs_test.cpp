// The codecs shared by the composer's attribute texts: the "%.6f" number text, the JSON string
// escape and the strict base64 reader.
#include "text/composer/area_text_codecs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

TEST(AreaTextCodecs, NumberTextIsFixedSixTrimmed) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<double, const char*> cases[] = {
        {12.5, "12.5"},         {100, "100"},        {0.0000004, "0"},
        {-0.0000001, "-0"},     {-0.0, "0"},         {0, "0"},
        {-3.25, "-3.25"},       {0.0000006, "0.000001"}, {1e21, "1000000000000000000000"},
        {std::numeric_limits<double>::quiet_NaN(), "0"}, {inf, "0"}, {-inf, "0"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(svgscene::format_area_number(v), text) << v;
    // The largest double fits and reads back within the text's precision.
    const double big = std::numeric_limits<double>::max();
    EXPECT_EQ(std::strtod(svgscene::format_area_number(big).c_str(), nullptr), big);
}

TEST(AreaTextCodecs, JsonEscapeTouchesOnlyFiveCharacters) {
    EXPECT_EQ(svgscene::json_escape("a\tb\nc\rd\"e\\f\x01g/\xC3\xA9"),
              "a\\tb\\nc\\rd\\\"e\\\\f\x01g/\xC3\xA9");
    EXPECT_EQ(svgscene::json_escape(""), "");
}

TEST(AreaTextCodecs, Base64DecodingIsStrict) {
    std::string out;
    ASSERT_TRUE(svgscene::base64_decode("W251\nbGxd", out));
    EXPECT_EQ(out, "[null]");
    EXPECT_EQ(svgscene::base64_encode("[null]"), "W251bGxd");
    out = "stale";
    EXPECT_FALSE(svgscene::base64_decode("W251*bGxd", out));
    EXPECT_EQ(out, "");
}

}  // namespace
