#include "foundation/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {
namespace {

Status fail_with_errno(const char* step, const std::string& path, int error) {
    return Status::fail(std::string(step) + " " + path + ": " + std::strerror(error), -1, path);
}

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

Status write_file_atomically(const std::string& path, std::string_view bytes,
                             const std::string& temp_path, unsigned mode) {
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                    static_cast<mode_t>(mode));
    if (fd < 0) return fail_with_errno("cannot create", temp_path, errno);

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int error = n < 0 ? errno : EIO;
            ::close(fd);
            ::unlink(temp_path.c_str());
            return fail_with_errno("cannot write", temp_path, error);
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int error = errno;
        ::close(fd);
        ::unlink(temp_path.c_str());
        return fail_with_errno("cannot flush", temp_path, error);
    }
    if (::close(fd) != 0) {
        int error = errno;
        ::unlink(temp_path.c_str());
        return fail_with_errno("cannot close", temp_path, error);
    }
    if (::rename(temp_path.c_str(), path.c_str()) != 0) {
        int error = errno;
        ::unlink(temp_path.c_str());
        return fail_with_errno("cannot replace", path, error);
    }
    // The rename is only durable once the folder entry is on disk; some file systems cannot
    // fsync a folder, which leaves the (already complete) target as it is.
    int dir = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return Status::success();
}

bool make_folders(const std::string& path, unsigned mode) {
    if (path.empty()) return false;
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = slash == std::string::npos ? path : path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST)
            break;
        if (slash == std::string::npos) break;
    }
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace qv
