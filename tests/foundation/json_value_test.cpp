#include "foundation/json_value.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using qvwin::JsonValue;

namespace {

std::string nested_arrays(int depth) {
    return std::string(depth, '[') + "1" + std::string(depth, ']');
}

}  // namespace

TEST(JsonValue, ParseErrorsNameTheReasonAndOffset) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "fine prematura (offset 0)"},
        {"   ", "fine prematura (offset 3)"},
        {"[", "fine prematura (offset 1)"},
        {"{", "attesa una stringa (offset 1)"},
        {"\xEF\xBB\xBFx", "valore non riconosciuto (offset 3)"},
        {" 1 x", "spazzatura dopo il valore (offset 3)"},
        {"[1,]", "valore non riconosciuto (offset 3)"},
        {"{\"a\":1,}", "attesa una stringa (offset 7)"},
        {"NaN", "valore non riconosciuto (offset 0)"},
        {"-", "valore non riconosciuto (offset 0)"},
        {"tru", "atteso 'true' (offset 0)"},
        {"[fals]", "atteso 'false' (offset 1)"},
        {"nul", "atteso 'null' (offset 0)"},
        {"\"\\u12\"", "\\u malformato (offset 3)"},
        {"\"\\u12", "\\u malformato (offset 3)"},
        {"\"a\tb\"", "carattere di controllo non quotato (offset 2)"},
        {"\"ab\\", "escape troncato (offset 4)"},
        {"\"a\\qb\"", "escape sconosciuto (offset 4)"},
        {"\"abc", "stringa non chiusa (offset 4)"},
        {"{\"a\"", "atteso ':' (offset 4)"},
        {"{\"a\" 1}", "atteso ':' (offset 5)"},
        {"{\"a\":1 \"b\":2}", "atteso ',' o '}' (offset 7)"},
        {"{\"a\":1", "atteso ',' o '}' (offset 6)"},
        {"[1 2]", "atteso ',' o ']' (offset 3)"},
        {"{1:2}", "attesa una stringa (offset 1)"},
        {nested_arrays(65), "annidamento troppo profondo (offset 65)"},
    };
    for (const Case& c : cases) {
        JsonValue v;
        std::string error;
        EXPECT_FALSE(JsonValue::parse(c.text, &v, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(JsonValue, ParseAcceptsWhatTheReaderIsLenientAbout) {
    struct Case {
        std::string text;
        std::string dumped;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF{}", "{}"},
        {"+5", "5"},
        {".5", "0.5"},
        {"007", "7"},
        {"-0", "0"},
        {"1e400", "0"},
        {"1e", "1"},
        {"+-5", "0"},
        {" \t\r\n[ true , false,null ] ", "[true,false,null]"},
        {"{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":3,\"b\":2}"},
        {"[truex]", ""},  // a literal is not checked for what follows: the x fails later
        {nested_arrays(64), nested_arrays(64)},
    };
    for (const Case& c : cases) {
        JsonValue v;
        bool ok = JsonValue::parse(c.text, &v, nullptr);
        if (c.dumped.empty()) {
            EXPECT_FALSE(ok) << c.text;
            continue;
        }
        ASSERT_TRUE(ok) << c.text;
        EXPECT_EQ(v.dump(false), c.dumped) << c.text;
    }
}

TEST(JsonValue, ParseKeepsValueReadBeforeTrailingGarbageAndRejectsNullOut) {
    JsonValue v;
    EXPECT_FALSE(JsonValue::parse(" 1 x", &v, nullptr));
    EXPECT_EQ(v.kind, JsonValue::Number);
    EXPECT_EQ(v.number, 1.0);
    EXPECT_FALSE(JsonValue::parse("1", nullptr, nullptr));

    ASSERT_TRUE(JsonValue::parse("-0", &v, nullptr));
    EXPECT_TRUE(std::signbit(v.number));
    ASSERT_TRUE(JsonValue::parse("1e400", &v, nullptr));
    EXPECT_TRUE(std::isinf(v.number));
    ASSERT_TRUE(JsonValue::parse("2.5e-1", &v, nullptr));
    EXPECT_EQ(v.number, 0.25);  // read the same under any locale

    ASSERT_TRUE(JsonValue::parse("{\"a\":1,\"b\":2,\"a\":3}", &v, nullptr));
    ASSERT_EQ(v.members.size(), 2u);
    EXPECT_EQ(v.members[0].first, "a");
    EXPECT_EQ(v.members[0].second.number, 3.0);
}

TEST(JsonValue, StringEscapesDecodeSurrogatesAndKeepRawBytes) {
    struct Case {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        {"\"\\ud83d\\ude00\"", "\xF0\x9F\x98\x80"},
        {"\"\\ud83d\"", "\xEF\xBF\xBD"},
        {"\"\\ude00\"", "\xEF\xBF\xBD"},
        {"\"\\ud83dx\"", "\xEF\xBF\xBDx"},
        {"\"\\ud83d\\u0041\"", "\xEF\xBF\xBD" "A"},
        {"\"\xC3\xA9\"", "\xC3\xA9"},
        {"\"a\\u0000b\"", std::string("a\0b", 3)},
        {"\"\\\"\\/\\\\\\b\\f\\n\\r\\t\"", "\"/\\\b\f\n\r\t"},
        {"\"\\u00e9\\u20AC\"", "\xC3\xA9\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        JsonValue v;
        ASSERT_TRUE(JsonValue::parse(c.text, &v, nullptr)) << c.text;
        EXPECT_EQ(v.kind, JsonValue::String);
        EXPECT_EQ(v.text, c.bytes) << c.text;
    }
}

TEST(JsonValue, NumberTextsAreShortestAndLocaleFree) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1, "1"},
        {-3, "-3"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"},
        {2.5, "2.5"},
        {1e20, "100000000000000000000"},
        {1e21, "1e+21"},
        {1.5e-6, "0.0000015"},
        {1e-6, "0.000001"},
        {9.999e-7, "9.999e-07"},
        {-1.25e-300, "-1.25e-300"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {0.0, "0"},
        {-0.0, "0"},
        {NAN, "0"},
        {INFINITY, "0"},
        {-INFINITY, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(qvwin::format_json_number(c.value), c.text) << c.value;
}

TEST(JsonValue, WriterIsCompactAndSortsKeysOnRequest) {
    JsonValue list;
    list.kind = JsonValue::Array;
    list.elements.emplace_back(true);
    list.elements.emplace_back();
    list.elements.emplace_back(std::string("x\ny"));
    JsonValue root;
    root.set("b", JsonValue(1.0));
    root.set("a", list);
    EXPECT_EQ(root.dump(true), "{\"a\":[true,null,\"x\\ny\"],\"b\":1}");
    EXPECT_EQ(root.dump(false), "{\"b\":1,\"a\":[true,null,\"x\\ny\"]}");
    EXPECT_EQ(root.members[0].first, "b");  // sorting writes; it never reorders

    // Byte order: a prefix first, high bytes after ASCII; equal keys keep their order.
    JsonValue keys;
    keys.kind = JsonValue::Object;
    for (const char* k : {"\xC3\xA9", "ab", "a", "B"}) keys.members.emplace_back(k, JsonValue(1.0));
    keys.members.emplace_back("a", JsonValue(2.0));
    EXPECT_EQ(keys.dump(true), "{\"B\":1,\"a\":1,\"a\":2,\"ab\":1,\"\xC3\xA9\":1}");
}

TEST(JsonValue, EscapesControlBytesOnly) {
    struct Case {
        std::string raw;
        std::string escaped;
    };
    const Case cases[] = {
        {"\x01", "\\u0001"},
        {"\x1F", "\\u001f"},
        {"a/b", "a/b"},
        {"\x7F", "\x7F"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\"\\", "\\\"\\\\"},
        {"\b\f\n\r\t", "\\b\\f\\n\\r\\t"},
        {std::string("\0", 1), "\\u0000"},
    };
    for (const Case& c : cases) EXPECT_EQ(qvwin::json_escape(c.raw), c.escaped);
}

TEST(JsonValue, FindAnswersLastDuplicateAndSetReplacesFirst) {
    JsonValue v;
    EXPECT_EQ(v.find("a"), nullptr);
    v.kind = JsonValue::Object;
    v.members.emplace_back("a", JsonValue(1.0));
    v.members.emplace_back("a", JsonValue(2.0));
    ASSERT_NE(v.find("a"), nullptr);
    EXPECT_EQ(v.find("a")->number, 2.0);
    v.set("a", JsonValue(3.0));
    EXPECT_EQ(v.members[0].second.number, 3.0);
    EXPECT_EQ(v.members[1].second.number, 2.0);

    JsonValue& same = v;
    v = std::move(same);  // a value moved onto itself keeps its members
    EXPECT_EQ(v.members.size(), 2u);
    JsonValue taken;
    taken = std::move(v);
    EXPECT_EQ(taken.members.size(), 2u);
    EXPECT_TRUE(v.members.empty());

    JsonValue s("text");
    EXPECT_EQ(s.kind, JsonValue::String);  // a literal is a string, not a bool
}

TEST(JsonValue, LargeObjectsKeepFirstPlaceOfDuplicateKeys) {
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k3\":99,\"k39\":7}";
    JsonValue v;
    ASSERT_TRUE(JsonValue::parse(text, &v, nullptr));
    ASSERT_EQ(v.members.size(), 40u);
    EXPECT_EQ(v.members[3].second.number, 99.0);
    EXPECT_EQ(v.members[39].second.number, 7.0);
}

TEST(JsonValue, RoundTripsThroughDump) {
    const std::string text =
        "{\"list\":[1,-2.5,1e+300,\"\\u0001\\\"\",{}],\"nested\":{\"z\":null,\"y\":[]}}";
    JsonValue v;
    ASSERT_TRUE(JsonValue::parse(text, &v, nullptr));
    EXPECT_EQ(v.dump(false), text);
    JsonValue again;
    ASSERT_TRUE(JsonValue::parse(v.dump(true), &again, nullptr));
    EXPECT_EQ(again.dump(true), v.dump(true));
}
