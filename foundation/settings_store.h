#pragma once
// The settings store: the user's preferences as one JSON object, read once from its file and
// written back whole (sorted keys, compact, atomically) by every setter. `qv::settings`
// (foundation/settings.h) runs one process-wide store on the per-user settings file; tests and
// tools can run their own on any path.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/json_value.h"
#include "foundation/result.h"

namespace qv {

// Owns its root value. Every operation takes the store's lock, so getters and setters may be
// called from any thread; root() and the pointer find() returns are only safe while the caller
// holds lock().
class SettingsStore {
public:
    static constexpr long long kMaxFileSize = 16 * 1024 * 1024;

    // `path_source` names the settings file at each load and save; an empty name keeps the
    // settings in memory only.
    explicit SettingsStore(std::function<std::string()> path_source);

    [[nodiscard]] std::unique_lock<std::recursive_mutex> lock() const;
    [[nodiscard]] qvwin::JsonValue& root() { return root_; }

    // Reads the file once per store (under the lock file, after removing temporary files that a
    // crashed save left beside it). A file that exists but cannot be used (unreadable, over
    // 16 MiB, not JSON, not an object) gives empty settings and is logged; it is moved aside
    // (kept as "<name>.bad", "<name>.bad-2", ...) before the first save instead of being lost.
    void load();
    [[nodiscard]] const qvwin::JsonValue* find(const char* key);
    // Writes the root through a fresh temporary file and a rename, holding the lock file
    // "<path>.lock" so that another running copy of the program never writes at the same time;
    // the old file stays whole on failure.
    [[nodiscard]] Status save();

    [[nodiscard]] bool get_bool(const char* key, bool fallback);
    [[nodiscard]] double get_number(const char* key, double fallback);
    [[nodiscard]] std::string get_string(const char* key, const std::string& fallback);
    [[nodiscard]] std::vector<std::string> get_string_list(const char* key);

    void set_bool(const char* key, bool value);
    void set_number(const char* key, double value);
    void set_string(const char* key, const std::string& value);
    void set_string_list(const char* key, const std::vector<std::string>& values);

private:
    void set_and_save(const char* key, qvwin::JsonValue value);
    [[nodiscard]] Status move_unusable_file_aside(const std::string& path);

    std::function<std::string()> path_source_;
    mutable std::recursive_mutex mutex_;
    qvwin::JsonValue root_;
    bool loaded_ = false;
    bool unusable_file_ = false;  // the file read at load must be kept before the next save
    // True while a setter holds the lock file across its load and save (under mutex_): a second
    // lock on it from this process would wait for itself.
    bool file_lock_held_ = false;
};

}  // namespace qv
