// Kinsoku, hyphenation-exception and layout-grid attribute texts: round trips, the lenient
// readers' piece-by-piece degradation, the all-or-nothing exception reader, and the hostile
// numbers that must stay defined.
#include "text/composer/area_text_attrs.h"

#include <gtest/gtest.h>

#include "text/composer/area_text_codecs.h"

namespace {

using svgscene::AreaLayoutGrid;
using svgscene::CodePointSet;
using svgscene::KinsokuSpec;

std::shared_ptr<const CodePointSet> set_of(CodePointSet points) {
    return std::make_shared<const CodePointSet>(std::move(points));
}

TEST(AreaTextAttrs, KinsokuRoundTripsAndWritesOnlyCustomSets) {
    KinsokuSpec spec;
    spec.type = 2;
    spec.hang_type = 1;
    spec.rensuuji = false;
    EXPECT_EQ(svgscene::encode_kinsoku_spec(spec), "");
    spec.no_begin = set_of({0x3001, 0x3002});
    spec.hanging = set_of({0xFF0C});
    const std::string text = svgscene::encode_kinsoku_spec(spec);
    EXPECT_EQ(text, "t=2;h=1;b=1;r=0;s=0;B=3001,3002;H=ff0c");
    KinsokuSpec back;
    ASSERT_TRUE(svgscene::decode_kinsoku_spec(text, back));
    EXPECT_EQ(back.type, 2);
    EXPECT_EQ(*back.no_begin, *spec.no_begin);
    EXPECT_EQ(*back.hanging, *spec.hanging);
    EXPECT_EQ(back.no_end, nullptr);
    EXPECT_FALSE(back.rensuuji);
}

TEST(AreaTextAttrs, KinsokuReaderDegradesPieceByPiece) {
    KinsokuSpec out;
    out.type = 3;
    EXPECT_FALSE(svgscene::decode_kinsoku_spec("", out));
    EXPECT_EQ(out.type, 3);
    struct Case {
        const char* text;
        int type, hang;
        bool bunri;
    };
    const Case cases[] = {{"t=7;h=-1;b=", 0, 0, true},    {"t=1e20;h=nan;b=00", 1, 0, true},
                          {"t=99999999999999999999", 0, 0, true}, {"x;t=2;t=3;q=1;b=0", 3, 0, false},
                          {"t=-99999999999999999999;h=2", 0, 2, true}};
    for (const Case& c : cases) {
        KinsokuSpec k;
        ASSERT_TRUE(svgscene::decode_kinsoku_spec(c.text, k)) << c.text;
        EXPECT_EQ(k.type, c.type) << c.text;
        EXPECT_EQ(k.hang_type, c.hang) << c.text;
        EXPECT_EQ(k.bunri_kinshi, c.bunri) << c.text;
        EXPECT_EQ(k.no_begin, nullptr);
    }
    auto set = svgscene::parse_code_point_list("3001,3002,,zz,0,3001,100003001,110000,10ffff");
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(*set, (CodePointSet{0x3001, 0x3002, 0x10FFFF}));
    EXPECT_EQ(svgscene::parse_code_point_list(",zz,0"), nullptr);
}

TEST(AreaTextAttrs, LayoutGridTexts) {
    AreaLayoutGrid grid{true, 12.3456789, 14, 2, 5};
    const std::string text = svgscene::encode_layout_grid(grid);
    EXPECT_EQ(text, "c=12.3457;l=14;e=2;a=5");
    AreaLayoutGrid back;
    ASSERT_TRUE(svgscene::decode_layout_grid(text, back));
    EXPECT_EQ(back, (AreaLayoutGrid{true, 12.3457, 14, 2, 5}));
    EXPECT_EQ(svgscene::encode_layout_grid(AreaLayoutGrid{false, 1, 1, 1, 1}), "");
    AreaLayoutGrid untouched{false, 9, 9, 9, 9};
    for (const char* bad : {"c=1;l=0;e=1", "c=1;e=1", "", "c=inf;l=1;e=1", "c=nan;l=1;e=1"}) {
        EXPECT_FALSE(svgscene::decode_layout_grid(bad, untouched)) << bad;
        EXPECT_EQ(untouched, (AreaLayoutGrid{false, 9, 9, 9, 9}));
    }
    ASSERT_TRUE(svgscene::decode_layout_grid("c=1;l=2;e=3", back));
    EXPECT_EQ(back.a, 0);
    ASSERT_TRUE(svgscene::decode_layout_grid("c=1;l=2;e=3;a=9", back));
    EXPECT_EQ(back.a, 0);
    ASSERT_TRUE(svgscene::decode_layout_grid("c=1;l=2;e=3;a=1e30", back));
    EXPECT_EQ(back.a, 0);
    ASSERT_TRUE(svgscene::decode_layout_grid("c=1;l=2;e=3;a=6.9", back));
    EXPECT_EQ(back.a, 6);
}

using svgscene::HyphenExceptionMap;

std::shared_ptr<const HyphenExceptionMap> read_exceptions(const std::string& json) {
    return svgscene::decode_hyphen_exceptions(svgscene::base64_encode(json));
}

TEST(AreaTextAttrs, HyphenExceptionsRoundTrip) {
    const HyphenExceptionMap map = {
        {"", {}}, {"a\"b\\c\td", {1, 2}}, {"cr\xC3\xA8me", {2}}, {"huge", {4294967295u}}};
    const std::string text = svgscene::encode_hyphen_exceptions(map);
    std::string json;
    ASSERT_TRUE(svgscene::base64_decode(text, json));
    EXPECT_EQ(json, "{\"\":[],\"a\\\"b\\\\c\\td\":[1,2],\"cr\xC3\xA8me\":[2],\"huge\":[4294967295]}");
    const auto back = svgscene::decode_hyphen_exceptions(text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, map);
    EXPECT_EQ(svgscene::encode_hyphen_exceptions({}), "");
    EXPECT_EQ(svgscene::decode_hyphen_exceptions(""), nullptr);
}

TEST(AreaTextAttrs, HyphenExceptionReaderIsAllOrNothing) {
    struct Case {
        const char* json;
        HyphenExceptionMap expected;
    };
    const Case accepted[] = {
        {"{}", {}},
        {" {\t}\r\n", {}},
        {"{\"w\":[3],\"w\":[1,2]}", {{"w", {1, 2}}}},
        {"{ \"a\\u\" : [ 007 , 1 ] } trailing", {{"au", {7, 1}}}},
    };
    for (const Case& c : accepted) {
        const auto map = read_exceptions(c.json);
        ASSERT_NE(map, nullptr) << c.json;
        EXPECT_EQ(*map, c.expected) << c.json;
    }
    for (const char* bad : {"", "[]", "{", "{\"w\":[1]", "{\"w\":[-1]}", "{\"w\":[+1]}",
                            "{\"w\":[1.5]}", "{\"w\":[1,]}", "{\"w\":[,1]}", "{\"w\":1}",
                            "{\"w\":[1] \"x\":[2]}", "{\"w\":[1],}", "{w:[1]}", "{\"w:[1]}",
                            "{\"w\":[4294967296]}", "{\"w\":[99999999999999999999999]}",
                            "{\"w\":[\"1\"]}", "{\"w\":[null]}"}) {
        EXPECT_EQ(read_exceptions(std::string("{\"ok\":[1],") + (bad[0] == '{' ? bad + 1 : bad)),
                  nullptr)
            << bad;
        EXPECT_EQ(read_exceptions(bad), nullptr) << bad;
    }
    EXPECT_EQ(svgscene::decode_hyphen_exceptions("e30=!"), nullptr);
    ASSERT_NE(svgscene::decode_hyphen_exceptions("e30"), nullptr);
}

}  // namespace
