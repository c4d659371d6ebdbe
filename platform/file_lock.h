#pragma once
// Advisory locks between processes on a lock file (flock): the settings store holds one around
// reading and writing its file, so that two running copies of the program take turns.

#include <string>

namespace platform {

enum class LockMode { Shared, Exclusive };

// Holds a lock on `path` (created with mode 0600 when missing, never through a symbolic link)
// from construction until destruction; waits for it. When the lock file cannot be opened the
// object holds nothing and held() is false: callers go on without the lock.
class FileLock {
public:
    FileLock(const std::string& path, LockMode mode);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    [[nodiscard]] bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
