#include "platform/file_probe.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>

namespace platform {

FileAccess probe_file_access(const std::string& path) {
    if (path.empty()) return FileAccess::missing;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return errno == EACCES ? FileAccess::unreadable : FileAccess::missing;
    if (!S_ISREG(st.st_mode)) return FileAccess::unreadable;
    // Non-blocking: a file swapped for a FIFO after the stat must not stall the probe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return FileAccess::unreadable;
    ::close(fd);
    return FileAccess::readable;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int read_regular_file(const std::string& path, std::uint64_t max_bytes, std::string& out) {
    out.clear();
    if (path.empty()) return ENOENT;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int result = 0;
    if (::fstat(fd, &st) != 0) {
        result = errno;
    } else if (!S_ISREG(st.st_mode)) {
        result = EINVAL;
    } else if (static_cast<std::uint64_t>(st.st_size) > max_bytes) {
        result = EFBIG;
    } else {
        try {
            out.resize(static_cast<std::size_t>(st.st_size));
        } catch (const std::bad_alloc&) {
            result = ENOMEM;
        }
        std::size_t got = 0;
        while (result == 0 && got < out.size()) {
            const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) result = errno;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        out.resize(got);  // a file that shrank while read gives what was there
    }
    ::close(fd);
    if (result != 0) out.clear();
    return result;
}

}  // namespace platform
