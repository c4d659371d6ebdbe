#include "foundation/json_bridge.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings.h"
#include "foundation/user_defaults.h"
#include "tests/support/temp_dir.h"

using ns::Any;
using ns::Dict;
using ns::UserDefaults;

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

Any from_text(const std::string& text) { return ns::any_from_json_data(bytes_of(text)); }

// The member the settings file holds for a defaults key, as JSON text.
std::string stored_member(const std::string& key) {
    qvwin::JsonValue file;
    if (!qvwin::JsonValue::parse(qv::test::read_file(qv::settings::file_path()), &file, nullptr)) return "<none>";
    const qvwin::JsonValue* member = file.find(UserDefaults::storage_key(key));
    return member ? member->dump(true) : "<missing>";
}

}  // namespace

TEST(JsonBridge, NumbersBecomeIntegersOnlyWhenExact) {
    struct Case {
        const char* json;
        std::int32_t kind;
        std::string description;
    };
    const Case cases[] = {
        {"42.0", Any::Int, "42"},
        {"-0.5", Any::Double, "-0.5"},
        {"1e16", Any::Double, "10000000000000000"},
        {"8999999999999999", Any::Int, "8999999999999999"},
        {"-9e15", Any::Double, "-9000000000000000"},
        {"1e300", Any::Double, "1e+300"},
        {"1e400", Any::Double, "0"},  // infinity: kept a double, never cast to an integer
        {"true", Any::Bool, "1"},
        {"null", Any::Nil, "(null)"},
    };
    for (const Case& c : cases) {
        Any v = from_text(c.json);
        EXPECT_EQ(v.kind, c.kind) << c.json;
        EXPECT_EQ(v.description(), c.description) << c.json;
    }
}

TEST(JsonBridge, ContainersRoundTripWithSortedMembers) {
    Any nested = from_text("[1,{\"k\":null}]");
    ASSERT_EQ(nested.kind, Any::Array);
    ASSERT_EQ(nested.arrayValue().size(), 2u);
    EXPECT_EQ(nested.arrayValue()[0].kind, Any::Int);
    Any inner = nested.arrayValue()[1];
    ASSERT_EQ(inner.kind, Any::Dictionary);
    ASSERT_TRUE(inner.dictValue().contains("k"));
    EXPECT_EQ(inner.objectForKey("k").kind, Any::Nil);

    Dict d;
    d["b"] = Any(std::vector<Any>{Any(1), Any(2)});
    d["a"] = Any("x");
    d["c"] = Any(std::vector<std::uint8_t>{0, 255, 7});
    d["d"] = Any(true);
    d["e"] = Any();
    std::vector<std::uint8_t> json = ns::json_data_of(Any(d));
    EXPECT_EQ(std::string(json.begin(), json.end()),
              "{\"a\":\"x\",\"b\":[1,2],\"c\":\"AP8H\",\"d\":true,\"e\":null}");
    Any back = ns::any_from_json_data(json);
    EXPECT_EQ(back.objectForKey("b").description(), "(1, 2)");
    EXPECT_EQ(back.objectForKey("c").stringValue(), "AP8H");  // data comes back as its base64 text
    EXPECT_EQ(ns::data_from_base64("AP8H"), (std::vector<std::uint8_t>{0, 255, 7}));

    Any last_wins = from_text("{\"a\":1,\"a\":2}");
    EXPECT_EQ(last_wins.objectForKey("a").integerValue(), 2);
}

TEST(JsonBridge, ParseFailuresReportTheParserText) {
    ns::Error error;
    EXPECT_EQ(ns::any_from_json_data({}, 0, &error).kind, Any::Nil);
    EXPECT_EQ(error.localizedDescription, "fine prematura (offset 0)");
    EXPECT_EQ(error.code, 0);
    EXPECT_TRUE(error.domain.empty());
    EXPECT_EQ(ns::any_from_json_data(bytes_of("[1,]")).kind, Any::Nil);
}

TEST(JsonBridge, DefaultsStoreNumbersTextsAndJson) {
    UserDefaults::setBoolForKey(true, "A");
    EXPECT_EQ(stored_member("A"), "1");
    EXPECT_TRUE(UserDefaults::boolForKey("A"));

    UserDefaults::setObjectForKey(Any(), "Nil");
    EXPECT_EQ(UserDefaults::objectForKey("Nil").kind, Any::String);
    EXPECT_EQ(UserDefaults::objectForKey("Nil").string_value, "");

    UserDefaults::setDoubleForKey(2.0, "Two");
    EXPECT_EQ(UserDefaults::objectForKey("Two").kind, Any::Int);
    UserDefaults::setDoubleForKey(2.5, "TwoHalf");
    EXPECT_EQ(UserDefaults::objectForKey("TwoHalf").kind, Any::Double);
    EXPECT_EQ(UserDefaults::doubleForKey("TwoHalf"), 2.5);
    UserDefaults::setIntegerForKey(-7, "Minus");
    EXPECT_EQ(UserDefaults::integerForKey("Minus"), -7);

    // Numbers too large for an integer come back as doubles instead of an undefined cast.
    UserDefaults::setDoubleForKey(1e19, "Huge");
    EXPECT_EQ(UserDefaults::objectForKey("Huge").kind, Any::Double);
    EXPECT_EQ(UserDefaults::objectForKey("Huge").doubleValue(), 1e19);

    Dict d;
    d["b"] = Any(std::vector<Any>{Any(1), Any(2)});
    d["a"] = Any("x");
    UserDefaults::setObjectForKey(Any(d), "Dict");
    EXPECT_EQ(stored_member("Dict"), "\"json:{\\\"a\\\":\\\"x\\\",\\\"b\\\":[1,2]}\"");
    EXPECT_TRUE(Any(UserDefaults::dictionaryForKey("Dict")).isEqual(Any(d)));

    UserDefaults::setObjectForKey(Any(std::vector<std::uint8_t>{1, 2, 3}), "Data");
    EXPECT_EQ(stored_member("Data"), "\"json:\\\"AQID\\\"\"");
    EXPECT_EQ(UserDefaults::objectForKey("Data").string_value, "AQID");
}

TEST(JsonBridge, DefaultsReadOtherMembersForgivingly) {
    struct Case {
        const char* key;
        const char* member;  // JSON text of the settings member
        std::int32_t kind;
        std::string description;
    };
    const Case cases[] = {
        {"JsonEmpty", "\"json:\"", Any::Nil, "(null)"},
        {"JsonWord", "\"json\"", Any::String, "json"},
        {"JsonBad", "\"json:[1,\"", Any::Nil, "(null)"},
        {"Flag", "true", Any::Nil, "(null)"},
        {"List", "[1]", Any::Nil, "(null)"},
        {"Whole", "3", Any::Int, "3"},
        {"Missing", nullptr, Any::Nil, "(null)"},
    };
    for (const Case& c : cases) {
        if (c.member) {
            qvwin::JsonValue member;
            ASSERT_TRUE(qvwin::JsonValue::parse(c.member, &member, nullptr));
            auto guard = qv::settings::lock();
            qv::settings::load();
            qv::settings::root().set(UserDefaults::storage_key(c.key), member);
        }
        Any v = UserDefaults::objectForKey(c.key);
        EXPECT_EQ(v.kind, c.kind) << c.key;
        EXPECT_EQ(v.description(), c.description) << c.key;
    }
    EXPECT_FALSE(UserDefaults::boolForKey("Missing"));
    EXPECT_EQ(UserDefaults::stringForKey("Missing"), "");
    EXPECT_TRUE(UserDefaults::dictionaryForKey("Missing").empty());
}
