#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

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

std::string folder_of(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

int write_file_synced(const std::string& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    return write_all_and_sync(fd, bytes);
}

int replace_file_atomically(const std::string& target, const std::string& temp_path,
                            std::string_view bytes, unsigned new_file_mode,
                            AtomicWriteStep* failed_step) {
    auto failed = [&](AtomicWriteStep step, int err) {
        if (failed_step) *failed_step = step;
        return err;
    };
    if (failed_step) *failed_step = AtomicWriteStep::None;
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                    static_cast<mode_t>(new_file_mode));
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
    // The rename is only durable once the folder's entry is on disk; some file systems cannot
    // fsync a folder, which leaves the (already complete) target as it is.
    int dir = ::open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return 0;
}

}  // namespace platform
