#include "foundation/settings_store.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "foundation/atomic_file.h"
#include "foundation/ns_log.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"

namespace qv {
namespace {

enum class ReadOutcome { Missing, Read, Unusable };

// Reads the whole file, refusing anything over the limit; `reason` says why it is unusable.
ReadOutcome read_settings_file(const std::string& path, std::string& bytes, std::string& reason) {
    // Non-blocking so that a FIFO in the file's place cannot hang start-up.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadOutcome::Missing;
        reason = std::strerror(errno);
        return ReadOutcome::Unusable;
    }
    struct stat info{};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = "not a regular file";
        return ReadOutcome::Unusable;
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = std::strerror(errno);
            ::close(fd);
            return ReadOutcome::Unusable;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
        if (static_cast<long long>(bytes.size()) > SettingsStore::kMaxFileSize) {
            ::close(fd);
            reason = "larger than 16 MiB";
            return ReadOutcome::Unusable;
        }
    }
    ::close(fd);
    return ReadOutcome::Read;
}

// Two running copies of the program take turns on the file through this lock file beside it.
std::string lock_path(const std::string& path) { return path + ".lock"; }

bool exists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace

SettingsStore::SettingsStore(std::function<std::string()> path_source)
    : path_source_(std::move(path_source)) {}

std::unique_lock<std::recursive_mutex> SettingsStore::lock() const {
    return std::unique_lock<std::recursive_mutex>(mutex_);
}

void SettingsStore::load() {
    auto guard = lock();
    if (loaded_) return;
    loaded_ = true;  // a load that fails is not tried again
    root_ = qvwin::JsonValue();
    root_.kind = qvwin::JsonValue::Object;
    std::string path = path_source_ ? path_source_() : std::string();
    if (path.empty()) return;

    std::string bytes;
    std::string reason;
    ReadOutcome outcome;
    {
        std::optional<platform::FileLock> file_lock;
        if (!file_lock_held_) file_lock.emplace(lock_path(path), platform::LockMode::Exclusive);
        // Start-up is when a save cut short by a crash is noticed: its temporary file goes.
        platform::remove_stale_temp_files(platform::folder_of(path));
        outcome = read_settings_file(path, bytes, reason);
    }
    if (outcome == ReadOutcome::Missing) return;
    if (outcome == ReadOutcome::Read) {
        qvwin::JsonValue parsed;
        std::string error;
        if (!qvwin::JsonValue::parse(bytes, &parsed, &error))
            reason = "not valid JSON: " + error;
        else if (parsed.kind != qvwin::JsonValue::Object)
            reason = "not a JSON object";
        else {
            root_ = std::move(parsed);
            return;
        }
    }
    unusable_file_ = true;
    ns::NSLog("Settings file %@ cannot be used (%@); starting with default settings and keeping "
              "the file aside before settings are saved",
              path, reason);
}

const qvwin::JsonValue* SettingsStore::find(const char* key) {
    auto guard = lock();
    load();
    return root_.find(key ? key : "");
}

Status SettingsStore::move_unusable_file_aside(const std::string& path) {
    std::string aside = path + ".bad";
    for (int n = 2; exists(aside); ++n) {
        if (n > 1000) return Status::fail("no free name to keep " + path + " aside", -1, path);
        aside = path + ".bad-" + std::to_string(n);
    }
    if (::rename(path.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
        std::string error = std::strerror(errno);
        return Status::fail("cannot keep " + path + " aside as " + aside + ": " + error, -1, path);
    }
    ns::NSLog("Kept the unusable settings file as %@", aside);
    return Status::success();
}

Status SettingsStore::save() {
    auto guard = lock();
    std::string path = path_source_ ? path_source_() : std::string();
    if (path.empty()) return Status::success();
    std::optional<platform::FileLock> file_lock;
    if (!file_lock_held_) file_lock.emplace(lock_path(path), platform::LockMode::Exclusive);
    if (unusable_file_) {
        // Never write over preferences we could not read: they may still be recovered by hand.
        Status kept = move_unusable_file_aside(path);
        if (!kept) return kept;
        unusable_file_ = false;
    }
    return write_file_atomically(path, root_.dump(true), 0600);
}

bool SettingsStore::get_bool(const char* key, bool fallback) {
    auto guard = lock();
    const qvwin::JsonValue* v = find(key);
    return v && v->kind == qvwin::JsonValue::Bool ? v->flag : fallback;
}

double SettingsStore::get_number(const char* key, double fallback) {
    auto guard = lock();
    const qvwin::JsonValue* v = find(key);
    return v && v->kind == qvwin::JsonValue::Number ? v->number : fallback;
}

std::string SettingsStore::get_string(const char* key, const std::string& fallback) {
    auto guard = lock();
    const qvwin::JsonValue* v = find(key);
    return v && v->kind == qvwin::JsonValue::String ? v->text : fallback;
}

std::vector<std::string> SettingsStore::get_string_list(const char* key) {
    auto guard = lock();
    std::vector<std::string> texts;
    const qvwin::JsonValue* v = find(key);
    if (!v || v->kind != qvwin::JsonValue::Array) return texts;
    for (const qvwin::JsonValue& e : v->elements)
        if (e.kind == qvwin::JsonValue::String) texts.push_back(e.text);
    return texts;
}

void SettingsStore::set_and_save(const char* key, qvwin::JsonValue value) {
    auto guard = lock();
    // The first setter reads the file, changes it and writes it back: all of it under the lock
    // file, so that another running copy cannot save in between.
    const std::string path = path_source_ ? path_source_() : std::string();
    std::optional<platform::FileLock> file_lock;
    if (!path.empty() && !file_lock_held_)
        file_lock.emplace(lock_path(path), platform::LockMode::Exclusive);
    struct Holding {
        bool& flag;
        bool before;
        ~Holding() { flag = before; }
    } holding{file_lock_held_, file_lock_held_};
    file_lock_held_ = true;
    load();
    root_.set(key ? key : "", std::move(value));
    Status saved = save();
    // The value stays in memory either way; a failed save only costs persistence.
    if (!saved) ns::NSLog("Settings not saved: %@", saved.error());
}

void SettingsStore::set_bool(const char* key, bool value) { set_and_save(key, qvwin::JsonValue(value)); }

void SettingsStore::set_number(const char* key, double value) { set_and_save(key, qvwin::JsonValue(value)); }

void SettingsStore::set_string(const char* key, const std::string& value) {
    set_and_save(key, qvwin::JsonValue(value));
}

void SettingsStore::set_string_list(const char* key, const std::vector<std::string>& values) {
    qvwin::JsonValue list;
    list.kind = qvwin::JsonValue::Array;
    for (const std::string& text : values) list.elements.emplace_back(text);
    set_and_save(key, std::move(list));
}

}  // namespace qv
