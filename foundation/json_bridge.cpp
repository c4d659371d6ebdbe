#include "foundation/json_bridge.h"

#include <cmath>

#include "foundation/base64.h"
#include "foundation/number_conversion.h"

namespace ns {

qvwin::JsonValue any_to_json(const Any& value) {
    using qvwin::JsonValue;
    switch (value.kind) {
        case Any::Bool: return JsonValue(value.boolValue());
        case Any::Int:
        case Any::UInt:
        case Any::Double: return JsonValue(value.doubleValue());
        case Any::String: return JsonValue(value.string_value);
        case Any::Data: return JsonValue(base64_of_data(value.dataValue()));
        case Any::Array: {
            JsonValue array;
            array.kind = JsonValue::Array;
            array.elements.reserve(value.arrayValue().size());
            for (const Any& e : value.arrayValue()) array.elements.push_back(any_to_json(e));
            return array;
        }
        case Any::Dictionary: {
            JsonValue object;
            object.kind = JsonValue::Object;
            object.members.reserve(value.dictValue().size());
            for (const auto& [key, entry] : value.dictValue()) object.members.emplace_back(key, any_to_json(entry));
            return object;
        }
        default: return JsonValue();
    }
}

Any any_from_json(const qvwin::JsonValue& json) {
    using qvwin::JsonValue;
    switch (json.kind) {
        case JsonValue::Bool: return Any(json.flag);
        case JsonValue::Number: {
            double x = json.number;
            // Below 9e15 every integral double is exact and fits an int64; beyond it the value
            // stays a double rather than risk an out-of-range conversion.
            if (std::floor(x) == x && std::fabs(x) < 9e15) return Any(qv::truncate_to_int64(x));
            return Any(x);
        }
        case JsonValue::String: return Any(json.text);
        case JsonValue::Array: {
            std::vector<Any> elements;
            elements.reserve(json.elements.size());
            for (const JsonValue& e : json.elements) elements.push_back(any_from_json(e));
            return Any(elements);
        }
        case JsonValue::Object: {
            Dict dict;
            for (const auto& [key, member] : json.members) dict.insert_or_assign(key, any_from_json(member));
            return Any(dict);
        }
        default: return Any();
    }
}

std::vector<std::uint8_t> json_data_of(const Any& value, unsigned /*options*/, Error* /*error*/) {
    std::string text = any_to_json(value).dump(true);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

Any any_from_json_data(const std::vector<std::uint8_t>& bytes, unsigned /*options*/, Error* error) {
    std::string text(bytes.begin(), bytes.end());
    qvwin::JsonValue parsed;
    std::string reason;
    if (!qvwin::JsonValue::parse(text, &parsed, &reason)) {
        if (error) *error = Error{reason, 0, std::string()};
        return Any();
    }
    return any_from_json(parsed);
}

std::string base64_of_data(const std::vector<std::uint8_t>& bytes) {
    return qvwin::base64_encode(std::string(bytes.begin(), bytes.end()));
}

std::vector<std::uint8_t> data_from_base64(const std::string& text) {
    std::string bytes = qvwin::base64_decode(text);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace ns
