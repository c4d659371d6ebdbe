#pragma once
// Cocoa-style defaults of the shared core, kept in the settings file under "qv_mac_" + key:
// numbers and texts as JSON numbers and strings, other values as "json:" + their JSON text.

#include <cstdint>
#include <string>

#include "foundation/ns_any.h"

namespace ns {

// Holds no state: every read goes to the settings store, every write rewrites the settings file.
class UserDefaults {
public:
    [[nodiscard]] static std::string storage_key(const std::string& key);
    [[nodiscard]] static Any objectForKey(const std::string& key);
    static void setObjectForKey(const Any& value, const std::string& key);

    [[nodiscard]] static bool boolForKey(const std::string& key);
    [[nodiscard]] static std::int64_t integerForKey(const std::string& key);
    [[nodiscard]] static double doubleForKey(const std::string& key);
    [[nodiscard]] static std::string stringForKey(const std::string& key);
    [[nodiscard]] static Dict dictionaryForKey(const std::string& key);

    static void setBoolForKey(bool value, const std::string& key);
    static void setDoubleForKey(double value, const std::string& key);
    static void setIntegerForKey(std::int64_t value, const std::string& key);
};

}  // namespace ns
