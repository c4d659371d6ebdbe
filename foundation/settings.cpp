#include "foundation/settings.h"

#include "foundation/ns_log.h"
#include "foundation/settings_store.h"

namespace qv::settings {
namespace {

// Created on first use (thread-safe static initialisation), alive until exit.
SettingsStore& store() {
    static SettingsStore instance([] { return file_path(); });
    return instance;
}

}  // namespace

std::string file_path() {
    std::string folder = app_data_dir();
    return folder.empty() ? std::string() : folder + "/settings.json";
}

std::unique_lock<std::recursive_mutex> lock() { return store().lock(); }
qvwin::JsonValue& root() { return store().root(); }
void load() { store().load(); }
const qvwin::JsonValue* find(const char* key) { return store().find(key); }

void save() {
    Status saved = store().save();
    if (!saved) ns::NSLog("Settings not saved: %@", saved.error());
}

bool get_bool(const char* key, bool fallback) { return store().get_bool(key, fallback); }
double get_number(const char* key, double fallback) { return store().get_number(key, fallback); }
std::string get_string(const char* key, const std::string& fallback) {
    return store().get_string(key, fallback);
}
std::vector<std::string> get_string_list(const char* key) { return store().get_string_list(key); }

void set_bool(const char* key, bool value) { store().set_bool(key, value); }
void set_number(const char* key, double value) { store().set_number(key, value); }
void set_string(const char* key, const std::string& value) { store().set_string(key, value); }
void set_string_list(const char* key, const std::vector<std::string>& values) {
    store().set_string_list(key, values);
}

}  // namespace qv::settings
