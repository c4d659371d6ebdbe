#include "foundation/user_defaults.h"

#include <cmath>
#include <limits>
#include <vector>

#include "foundation/json_bridge.h"
#include "foundation/settings.h"

namespace ns {
namespace {

// A fallback no stored string can equal by accident: it tells "not a string" from any text.
const std::string kNotAString = "\1";
const std::string kJsonPrefix = "json:";

}  // namespace

std::string UserDefaults::storage_key(const std::string& key) { return "qv_mac_" + key; }

Any UserDefaults::objectForKey(const std::string& key) {
    const std::string stored = storage_key(key);
    std::string text = qv::settings::get_string(stored.c_str(), kNotAString);
    if (text != kNotAString) {
        if (text.compare(0, kJsonPrefix.size(), kJsonPrefix) == 0)
            return any_from_json_data(std::vector<std::uint8_t>(text.begin() + kJsonPrefix.size(), text.end()));
        return Any(std::move(text));
    }
    double number = qv::settings::get_number(stored.c_str(), std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(number)) return Any();
    // The same rule as JSON numbers: integral and exactly representable means an integer.
    return any_from_json(qvwin::JsonValue(number));
}

void UserDefaults::setObjectForKey(const Any& value, const std::string& key) {
    const std::string stored = storage_key(key);
    switch (value.kind) {
        case Any::Bool:
        case Any::Int:
        case Any::UInt:
        case Any::Double: qv::settings::set_number(stored.c_str(), value.doubleValue()); return;
        case Any::String: qv::settings::set_string(stored.c_str(), value.string_value); return;
        case Any::Data:
        case Any::Array:
        case Any::Dictionary:
            qv::settings::set_string(stored.c_str(), kJsonPrefix + any_to_json(value).dump(true));
            return;
        default: qv::settings::set_string(stored.c_str(), std::string()); return;
    }
}

bool UserDefaults::boolForKey(const std::string& key) { return objectForKey(key).boolValue(); }

std::int64_t UserDefaults::integerForKey(const std::string& key) { return objectForKey(key).integerValue(); }

double UserDefaults::doubleForKey(const std::string& key) { return objectForKey(key).doubleValue(); }

std::string UserDefaults::stringForKey(const std::string& key) { return objectForKey(key).stringValue(); }

Dict UserDefaults::dictionaryForKey(const std::string& key) { return objectForKey(key).dictValue(); }

void UserDefaults::setBoolForKey(bool value, const std::string& key) { setObjectForKey(Any(value ? 1 : 0), key); }

void UserDefaults::setDoubleForKey(double value, const std::string& key) { setObjectForKey(Any(value), key); }

void UserDefaults::setIntegerForKey(std::int64_t value, const std::string& key) {
    setObjectForKey(Any(value), key);
}

}  // namespace ns
