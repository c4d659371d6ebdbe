#include "foundation/ns_any.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using ns::Any;
using ns::Dict;

namespace {

Any array(std::vector<Any> elements) { return Any(elements); }

Dict dict(std::vector<std::pair<std::string, Any>> entries) {
    Dict d;
    for (auto& [k, v] : entries) d[k] = v;
    return d;
}

}  // namespace

TEST(AnyValue, DescriptionsOfEveryKind) {
    struct Case {
        Any value;
        std::string text;
    };
    const Case cases[] = {
        {Any(true), "1"},
        {Any(), "(null)"},
        {Any(-5), "-5"},
        {Any(18446744073709551615ull), "18446744073709551615"},
        {Any(2.5), "2.5"},
        {Any(0.1 + 0.2), "0.30000000000000004"},
        {Any(std::vector<std::uint8_t>{1, 2, 3}), "<3 bytes>"},
        {array({Any(1), Any("a"), array({})}), "(1, a, ())"},
        {Any(dict({{"b", Any(2)}, {"a", Any(1)}})), "{a = 1; b = 2; }"},
        {Any(dict({{"a", array({Any(1), Any("x")})}, {"b", Any(2.5)}})), "{a = (1, x); b = 2.5; }"},
        {Any(Dict()), "{}"},
        {Any(CGPoint{1.5, -2}), "(1.5, -2)"},
        {Any(std::vector<std::string>{"p", "q"}), "(p, q)"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.description(), c.text);
    EXPECT_EQ(Any().stringValue(), "");
    EXPECT_EQ(Any(7).stringValue(), "7");
}

TEST(AnyValue, NumericConversionsAreForgiving) {
    struct Case {
        Any value;
        std::int64_t integer;
        std::uint64_t unsigned_integer;
        double real;
        bool flag;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {Any(-2.9), -2, 0, -2.9, true},
        {Any(-1), -1, 18446744073709551615ull, -1.0, true},
        {Any(18446744073709551615ull), -1, 18446744073709551615ull, 18446744073709551616.0, true},
        {Any(" 42abc"), 42, 42, 42.0, true},
        {Any("1e3"), 1, 1, 1000.0, true},
        {Any("1.9"), 1, 1, 1.9, true},
        {Any("true"), 0, 0, 0.0, false},
        {Any("0.5"), 0, 0, 0.5, false},
        {Any(0.5), 0, 0, 0.5, true},
        {Any(nan), 0, 0, nan, true},
        {Any(1e300), std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::uint64_t>::max(), 1e300, true},
        {Any(true), 1, 1, 1.0, true},
        {Any(), 0, 0, 0.0, false},
        {array({Any(1)}), 0, 0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.description());
        EXPECT_EQ(c.value.integerValue(), c.integer);
        EXPECT_EQ(c.value.unsignedIntegerValue(), c.unsigned_integer);
        if (std::isnan(c.real))
            EXPECT_TRUE(std::isnan(c.value.doubleValue()));
        else
            EXPECT_EQ(c.value.doubleValue(), c.real);
        EXPECT_EQ(c.value.boolValue(), c.flag);
    }
}

TEST(AnyValue, EqualityComparesNumbersAcrossKinds) {
    struct Case {
        Any a, b;
        bool equal;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {Any(true), Any(1), true},
        {Any(3), Any(3.0), true},
        {Any(18446744073709551615ull), Any(-1), true},
        {Any(3), Any("3"), false},
        {Any(nan), Any(nan), false},
        {Any(), Any(), true},
        {Any(static_cast<const char*>(nullptr)), Any(), true},
        {Any(std::vector<std::uint8_t>{1}), Any(std::vector<std::uint8_t>{1}), true},
        {array({Any(1), Any("a")}), array({Any(1.0), Any("a")}), true},
        {array({Any(1)}), array({Any(1), Any(2)}), false},
        {Any(dict({{"k", Any(1)}})), Any(dict({{"k", Any(true)}})), true},
        {Any(dict({{"k", Any(1)}})), Any(dict({{"j", Any(1)}})), false},
        {Any(""), Any(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.a.isEqual(c.b), c.equal) << c.a.description() << " vs " << c.b.description();
}

TEST(AnyValue, KindTestsAndPoints) {
    Any pair = array({Any(1), Any(2)});
    Any rect = array({Any(0), Any(0), Any(10), Any(10)});
    Any triple = array({Any(1), Any(2), Any(3)});
    Any mixed = array({Any(1), Any("2")});
    Any xy = Any(dict({{"x", Any(1)}, {"y", Any(2)}, {"z", Any("q")}}));
    const int geometry = static_cast<int>(ns::ClassCode::Geometry);
    EXPECT_TRUE(pair.isKindOf(geometry));
    EXPECT_TRUE(rect.isKindOf(geometry));
    EXPECT_FALSE(triple.isKindOf(geometry));
    EXPECT_FALSE(mixed.isKindOf(geometry));
    EXPECT_TRUE(xy.isKindOf(geometry));
    EXPECT_TRUE(Any(true).isKindOf(ns::ClassCode::Number));
    EXPECT_FALSE(Any("").isKindOf(ns::ClassCode::NonEmptyString));
    EXPECT_TRUE(Any("a").isKindOf(ns::ClassCode::NonEmptyString));
    for (int unused : {5, 6, 7, 10, -1}) EXPECT_FALSE(pair.isKindOf(unused));

    EXPECT_EQ(rect.pointValue().x, 0.0);
    EXPECT_EQ(pair.pointValue().y, 2.0);
    EXPECT_EQ(xy.pointValue().x, 1.0);
    CGPoint back = Any(CGPoint{3.5, -1}).pointValue();
    EXPECT_EQ(back.x, 3.5);
    EXPECT_EQ(back.y, -1.0);

    EXPECT_TRUE(Any("s").respondsToSelector("intValue"));
    EXPECT_FALSE(Any().respondsToSelector("boolValue"));
    EXPECT_TRUE(Any(std::vector<std::uint8_t>{}).respondsToSelector("length"));
    EXPECT_FALSE(pair.respondsToSelector("length"));
    EXPECT_TRUE(pair.respondsToSelector("count"));
    EXPECT_FALSE(pair.respondsToSelector(nullptr));
}

TEST(AnyValue, ContainersAreSharedAndLookupsAnswerNil) {
    Any first = array({Any(1), Any(2)});
    Any copy = first;
    EXPECT_EQ(copy.payload.get(), first.payload.get());  // shared, not deep-copied
    copy = array({Any("other")});
    EXPECT_EQ(first.description(), "(1, 2)");

    EXPECT_EQ(first.objectForKey("k").kind, Any::Nil);
    EXPECT_TRUE(first.dictValue().empty());
    EXPECT_TRUE(Any(5).arrayValue().empty());
    EXPECT_TRUE(Any(5).dataValue().empty());

    Dict d;
    d[""] = Any("empty key");
    d["k"] = Any(1);
    EXPECT_EQ(d.objectForKey(static_cast<const char*>(nullptr)).stringValue(), "empty key");
    EXPECT_EQ(d.objectForKey("missing").kind, Any::Nil);
    EXPECT_EQ(Any(d).objectForKey("k").integerValue(), 1);
    EXPECT_NE(d.find("k"), d.end());

    Any none(static_cast<const char*>(nullptr));
    EXPECT_EQ(none.kind, Any::Nil);
    EXPECT_FALSE(none.isString());
}
