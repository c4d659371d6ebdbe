#include "idml/package/package_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "idml/package/zip/zip_container.h"

namespace idml {

namespace {

LoadResult fail(const std::string& message) { return {false, "idml: " + message}; }

// Closes the descriptor on every path out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

std::uint64_t max_package_file_bytes() {
    const std::uint64_t inflated = ucf_zip::ReadLimits{}.max_total_inflated;
    return inflated + inflated / 1024 + (std::uint64_t{256} << 20);
}

LoadResult read_package_file(const std::string& path, std::string& bytes, std::uint64_t max_bytes) {
    bytes = std::string();
    // Non-blocking, so that a FIFO in the file's place cannot hang the open.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0)
        return fail("cannot open " + double_quoted(path) + ": " + std::strerror(errno));
    struct stat info{};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        return fail("cannot open " + double_quoted(path) + ": not a regular file");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > max_bytes)
        return fail("the file " + double_quoted(path) + " is too large to open (" +
                    std::to_string(size) + " bytes; no package can be larger than " +
                    std::to_string(max_bytes) + " bytes)");
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        bytes = std::string();
        return fail("not enough memory to open " + double_quoted(path) + " (" +
                    std::to_string(size) + " bytes)");
    }
    std::uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(file.fd, bytes.data() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            bytes = std::string();
            return fail("cannot read " + double_quoted(path) + ": " + std::strerror(error));
        }
        if (n == 0) break;  // the file shrank while it was read: take what it holds
        done += static_cast<std::uint64_t>(n);
    }
    bytes.resize(done);
    return {true, {}};
}

LoadResult load_package_file(PackageScene& package, const std::string& path) {
    try {
        std::string bytes;
        LoadResult read = read_package_file(path, bytes);
        if (!read.ok) return read;
        return package.load(bytes);
    } catch (const std::bad_alloc&) {  // the open's outer boundary: nothing escapes it
        return fail("not enough memory to open " + double_quoted(path));
    }
}

}  // namespace idml
