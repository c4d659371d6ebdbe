#pragma once
// The process-wide settings store on $XDG_DATA_HOME/Quorvel/settings.json: typed getters with a
// fallback and setters that rewrite the file at once. Safe from any thread.

#include <mutex>
#include <string>
#include <vector>

#include "foundation/app_data_dir.h"
#include "foundation/json_value.h"

namespace qv::settings {

// app_data_dir() + "/settings.json", or empty when there is no data folder (settings then live
// in memory for this process only).
[[nodiscard]] std::string file_path();

// The store's lock; hold it while using root() or a pointer that find() returned.
[[nodiscard]] std::unique_lock<std::recursive_mutex> lock();
// The root object (not loaded by this call).
[[nodiscard]] qvwin::JsonValue& root();
void load();
[[nodiscard]] const qvwin::JsonValue* find(const char* key);
void save();

[[nodiscard]] bool get_bool(const char* key, bool fallback);
[[nodiscard]] double get_number(const char* key, double fallback);
[[nodiscard]] std::string get_string(const char* key, const std::string& fallback);
[[nodiscard]] std::vector<std::string> get_string_list(const char* key);

void set_bool(const char* key, bool value);
void set_number(const char* key, double value);
void set_string(const char* key, const std::string& value);
void set_string_list(const char* key, const std::vector<std::string>& values);

}  // namespace qv::settings
