#pragma once
// Looking at a file someone else named (a document's link) without being stalled or flooded by
// it: whether it is there and opens, and reading a regular file up to a size cap. FIFOs,
// devices and folders are never read. Used by the placed-graphics provider and link probing.

#include <cstdint>
#include <string>

namespace platform {

enum class FileAccess { readable, unreadable, missing };

// missing: nothing at the path (or a path component is no folder); unreadable: access denied,
// not a regular file, or a regular file that does not open; readable: a regular file that
// opens for reading (opened without blocking and closed at once).
[[nodiscard]] FileAccess probe_file_access(const std::string& path);

// True when the path names a regular file (symbolic links followed).
[[nodiscard]] bool is_regular_file(const std::string& path);

// Reads a regular file whole into `out` when it holds at most `max_bytes`. 0 on success, else
// an errno value (EFBIG when larger, EINVAL for anything but a regular file); `out` is empty
// then.
[[nodiscard]] int read_regular_file(const std::string& path, std::uint64_t max_bytes,
                                    std::string& out);

}  // namespace platform
