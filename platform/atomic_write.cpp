#include "platform/atomic_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>

namespace platform {
namespace {

constexpr std::size_t kChunk = std::size_t(64) << 20;

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(std::string* error, const char* text) {
    if (error) *error = text;
    return false;
}

bool write_all(int fd, const unsigned char* data, std::size_t length) {
    while (length > 0) {
        ssize_t written = ::write(fd, data, length < kChunk ? length : kChunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        length -= std::size_t(written);
    }
    return true;
}

}  // namespace

bool write_file_atomically(const std::string& path, const void* bytes, std::size_t length,
                           std::string* error) {
    if (path.empty() || path.back() == '/') return fail(error, "The destination is not a file.");
    if (!bytes && length > 0) return fail(error, "There are no bytes to write.");
    const std::string folder = folder_of(path);
    static std::atomic<unsigned long long> counter{0};

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        unsigned long long tick =
            (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count() +
            counter.fetch_add(1);
        char name[64];
        std::snprintf(name, sizeof name, "/.~qv%lu-%llu.tmp", (unsigned long)::getpid(), tick);
        temp = folder + name;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail(error, "Could not create a temporary file next to the destination.");

    // A replaced file keeps its permissions.
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777);

    bool ok = write_all(fd, static_cast<const unsigned char*>(bytes), length) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(error, "Could not write the temporary file.");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return fail(error, "Could not replace the destination file.");
    }
    // The rename itself is durable only once the folder is flushed.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    if (error) error->clear();
    return true;
}

}  // namespace platform
