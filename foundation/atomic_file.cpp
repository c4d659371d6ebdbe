#include "foundation/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace qv {
namespace {

// `what` names the file in the message; `path` is the target the failure belongs to.
Status fail_with_errno(const char* step, const std::string& what, const std::string& path,
                       int error) {
    return Status::fail(std::string(step) + " " + what + ": " + std::strerror(error), -1, path);
}

}  // namespace

Status write_file_atomically(const std::string& path, std::string_view bytes, unsigned mode) {
    platform::AtomicWriteStep step = platform::AtomicWriteStep::None;
    int error = platform::replace_file_atomically(path, bytes, mode, &step);
    const std::string temp_in = "a temporary file in " + platform::folder_of(path);
    switch (step) {
        case platform::AtomicWriteStep::None: return Status::success();
        case platform::AtomicWriteStep::CreateTemp:
            return fail_with_errno("cannot create", temp_in, path, error);
        case platform::AtomicWriteStep::WriteTemp:
            return fail_with_errno("cannot write", temp_in, path, error);
        case platform::AtomicWriteStep::Rename: break;
    }
    return fail_with_errno("cannot replace", path, path, error);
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
