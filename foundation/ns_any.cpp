#include "foundation/ns_any.h"

#include <cstdlib>
#include <cstring>

#include "foundation/c_locale_number.h"
#include "foundation/json_value.h"
#include "foundation/number_conversion.h"

namespace ns {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool is_numeric(const Any& v) { return v.kind >= Any::Bool && v.kind <= Any::Double; }

template <class Container>
const Container* payload_as(const Any& v, std::int32_t kind) {
    if (v.kind != kind || !v.payload) return nullptr;
    return static_cast<const Container*>(v.payload.get());
}

void describe_into(const Any& v, std::string& out);

void describe_into(const Any& v, std::string& out) {
    switch (v.kind) {
        case Any::Nil: out += "(null)"; return;
        case Any::Bool:
        case Any::Int: out += std::to_string(v.int_value); return;
        case Any::UInt: out += std::to_string(v.uint_value); return;
        case Any::Double: out += qvwin::format_json_number(v.double_value); return;
        case Any::String: out += v.string_value; return;
        case Any::Data: out += "<" + std::to_string(v.dataValue().size()) + " bytes>"; return;
        case Any::Array: {
            out += '(';
            bool first = true;
            for (const Any& e : v.arrayValue()) {
                if (!first) out += ", ";
                first = false;
                describe_into(e, out);
            }
            out += ')';
            return;
        }
        case Any::Dictionary:
            out += '{';
            for (const auto& [key, value] : v.dictValue()) {
                out += key;
                out += " = ";
                describe_into(value, out);
                out += "; ";
            }
            out += '}';
            return;
        default: return;
    }
}

}  // namespace

Any::Any(const char* value) {
    if (!value) return;
    kind = String;
    string_value = value;
}

Any::Any(const std::vector<Any>& elements)
    : kind(Array), payload(std::make_shared<const std::vector<Any>>(elements)) {}

Any::Any(const Dict& dict) : kind(Dictionary), payload(std::make_shared<const Dict>(dict)) {}

Any::Any(const std::vector<std::string>& texts) : kind(Array) {
    std::vector<Any> elements(texts.begin(), texts.end());
    payload = std::make_shared<const std::vector<Any>>(std::move(elements));
}

Any::Any(const std::vector<Dict>& dicts) : kind(Array) {
    std::vector<Any> elements(dicts.begin(), dicts.end());
    payload = std::make_shared<const std::vector<Any>>(std::move(elements));
}

Any::Any(const std::vector<std::uint8_t>& bytes) : kind(Data), payload(std::make_shared<const Bytes>(bytes)) {}

Any::Any(CGPoint point) : Any(std::vector<Any>{Any(point.x), Any(point.y)}) {}

std::int64_t Any::integerValue() const {
    switch (kind) {
        case Bool:
        case Int: return int_value;
        case UInt: return static_cast<std::int64_t>(uint_value);
        case Double: return qv::truncate_to_int64(double_value);
        case String: return std::strtoll(string_value.c_str(), nullptr, 10);
        default: return 0;
    }
}

std::uint64_t Any::unsignedIntegerValue() const {
    switch (kind) {
        case Bool:
        case Int: return static_cast<std::uint64_t>(int_value);
        case UInt: return uint_value;
        case Double: return qv::truncate_to_uint64(double_value);
        case String: return std::strtoull(string_value.c_str(), nullptr, 10);
        default: return 0;
    }
}

double Any::doubleValue() const {
    switch (kind) {
        case Bool:
        case Int: return static_cast<double>(int_value);
        case UInt: return static_cast<double>(uint_value);
        case Double: return double_value;
        case String: return qv::strtod_c(string_value.c_str(), nullptr);
        default: return 0.0;
    }
}

bool Any::boolValue() const {
    if (integerValue() != 0) return true;
    return kind == Double && double_value != 0.0;  // NaN compares unequal: true
}

std::string Any::stringValue() const {
    if (kind == Nil) return std::string();
    if (kind == String) return string_value;
    return description();
}

std::string Any::description() const {
    std::string out;
    describe_into(*this, out);
    return out;
}

const std::vector<Any>& Any::arrayValue() const {
    static const std::vector<Any> empty;
    const auto* elements = payload_as<std::vector<Any>>(*this, Array);
    return elements ? *elements : empty;
}

const Dict& Any::dictValue() const {
    static const Dict empty;
    const auto* dict = payload_as<Dict>(*this, Dictionary);
    return dict ? *dict : empty;
}

const std::vector<std::uint8_t>& Any::dataValue() const {
    static const Bytes empty;
    const auto* bytes = payload_as<Bytes>(*this, Data);
    return bytes ? *bytes : empty;
}

bool Any::isEqual(const Any& other) const {
    if (is_numeric(*this) && is_numeric(other)) {
        if (kind == Double || other.kind == Double) return doubleValue() == other.doubleValue();
        return integerValue() == other.integerValue();
    }
    if (kind != other.kind) return false;
    switch (kind) {
        case Nil: return true;
        case String: return string_value == other.string_value;
        case Data: return dataValue() == other.dataValue();
        case Array: {
            const auto& a = arrayValue();
            const auto& b = other.arrayValue();
            if (a.size() != b.size()) return false;
            for (std::size_t i = 0; i < a.size(); ++i)
                if (!a[i].isEqual(b[i])) return false;
            return true;
        }
        case Dictionary: {
            const Dict& a = dictValue();
            const Dict& b = other.dictValue();
            if (a.size() != b.size()) return false;
            for (const auto& [key, value] : a) {
                auto it = b.find(key);
                if (it == b.end() || !value.isEqual(it->second)) return false;
            }
            return true;
        }
        default: return false;
    }
}

bool Any::isKindOf(int code) const {
    switch (code) {
        case static_cast<int>(ClassCode::Number): return is_numeric(*this);
        case static_cast<int>(ClassCode::String): return kind == String;
        case static_cast<int>(ClassCode::Data): return kind == Data;
        case static_cast<int>(ClassCode::Array): return kind == Array;
        case static_cast<int>(ClassCode::Dictionary): return kind == Dictionary;
        case static_cast<int>(ClassCode::Geometry): {
            if (kind == Array) {
                const auto& elements = arrayValue();
                if (elements.size() != 2 && elements.size() != 4) return false;
                for (const Any& e : elements)
                    if (!is_numeric(e)) return false;
                return true;
            }
            if (kind == Dictionary)
                return is_numeric(dictValue().objectForKey("x")) && is_numeric(dictValue().objectForKey("y"));
            return false;
        }
        case static_cast<int>(ClassCode::NonEmptyString): return kind == String && !string_value.empty();
        default: return false;
    }
}

bool Any::respondsToSelector(const char* accessor) const {
    if (kind == Nil) return false;
    const char* name = accessor ? accessor : "";
    static const char* const numeric[] = {
        "boolValue",        "intValue",         "doubleValue",           "integerValue",
        "floatValue",       "longLongValue",    "unsignedIntValue",      "unsignedLongLongValue",
        "longValue",        "unsignedLongValue", "unsignedIntegerValue",
    };
    for (const char* n : numeric)
        if (std::strcmp(name, n) == 0) return is_numeric(*this) || kind == String;
    if (std::strcmp(name, "length") == 0) return kind == String || kind == Data;
    if (std::strcmp(name, "count") == 0) return kind == Array || kind == Dictionary;
    return false;
}

Any Any::objectForKey(const std::string& key) const {
    if (kind != Dictionary) return Any();
    return dictValue().objectForKey(key);
}

CGPoint Any::pointValue() const {
    if (kind == Array) {
        const auto& elements = arrayValue();
        if (elements.size() == 2 && is_numeric(elements[0]) && is_numeric(elements[1]))
            return CGPoint{elements[0].doubleValue(), elements[1].doubleValue()};
    } else if (kind == Dictionary) {
        Any x = dictValue().objectForKey("x");
        Any y = dictValue().objectForKey("y");
        if (is_numeric(x) && is_numeric(y)) return CGPoint{x.doubleValue(), y.doubleValue()};
    }
    return CGPoint{};
}

Any Dict::objectForKey(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? Any() : it->second;
}

Any Dict::objectForKey(const char* key) const { return objectForKey(std::string(key ? key : "")); }

}  // namespace ns
