#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace platform {
namespace {

constexpr std::string_view kTempPrefix = ".~qv";
constexpr std::string_view kTempSuffix = ".tmp";

// Writes everything to a freshly opened descriptor and syncs it; closes it in every case.
int write_all_and_sync(int fd, std::string_view bytes) {
    int err = 0;
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0 && err == 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno != EINTR) err = errno;
            continue;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

// 64 bits that no other writer, in this process or another, is likely to pick: the kernel's
// random source, else the clock and a counter. Exclusive creation settles any clash anyway.
unsigned long long unique_tick() {
    static std::atomic<unsigned long long> counter{0};
    unsigned long long value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof value))
        value = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
    return value ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
}

// Creates a new temporary file in `folder`; the descriptor, or -1 with errno set. O_EXCL fails
// on any existing name, a planted hard link or symbolic link included, and then a new name is
// tried.
int create_temp(const std::string& folder, unsigned mode, std::string& path) {
    for (int attempt = 0; attempt < 64; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "/.~qv%ld-%016llx.tmp", static_cast<long>(::getpid()),
                      unique_tick());
        path = folder + name;
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                        static_cast<mode_t>(mode));
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

void sync_folder(const std::string& folder) {
    // Some file systems cannot fsync a folder; the (already complete) file stays as it is.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool is_temp_file_name(std::string_view name, long* pid) {
    if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return false;
    std::string_view middle =
        name.substr(kTempPrefix.size(), name.size() - kTempPrefix.size() - kTempSuffix.size());
    const size_t dash = middle.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 10 || dash + 1 == middle.size())
        return false;
    long value = 0;
    for (char c : middle.substr(0, dash)) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    for (char c : middle.substr(dash + 1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    if (value <= 0) return false;
    if (pid) *pid = value;
    return true;
}

int remove_stale_temp_files(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        long pid = 0;
        if (!is_temp_file_name(entry->d_name, &pid)) continue;
        // A running process (ours included) may still be writing it; kill(pid, 0) answers
        // ESRCH only when no process has that id.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info{};
        if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

int write_file_synced(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    return write_all_and_sync(fd, bytes);
}

int replace_file_atomically(const std::string& target, std::string_view bytes,
                            unsigned new_file_mode, AtomicWriteStep* failed_step) {
    auto failed = [&](AtomicWriteStep step, int err) {
        if (failed_step) *failed_step = step;
        return err;
    };
    if (failed_step) *failed_step = AtomicWriteStep::None;
    const std::string folder = folder_of(target);
    remove_stale_temp_files(folder);
    std::string temp_path;
    int fd = create_temp(folder, new_file_mode, temp_path);
    if (fd < 0) return failed(AtomicWriteStep::CreateTemp, errno);
    struct stat existing;
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        (void)::fchmod(fd, existing.st_mode & 07777);
    if (int err = write_all_and_sync(fd, bytes); err != 0) {
        ::unlink(temp_path.c_str());
        return failed(AtomicWriteStep::WriteTemp, err);
    }
    if (::rename(temp_path.c_str(), target.c_str()) != 0) {
        int err = errno;
        ::unlink(temp_path.c_str());
        return failed(AtomicWriteStep::Rename, err);
    }
    // The rename is only durable once the folder's entry is on disk.
    sync_folder(folder);
    return 0;
}

}  // namespace platform
