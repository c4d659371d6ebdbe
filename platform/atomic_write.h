#pragma once
// Replacing a file's contents all at once: the bytes go to a hidden temporary file beside the
// destination, are flushed to disk, and the temporary is renamed over the destination, so a
// reader sees the old file or the new one, never a half-written one.

#include <cstddef>
#include <string>

namespace platform {

// True when the destination holds the bytes. On failure the temporary file is removed, the
// destination is untouched and error (when given) says what went wrong.
bool write_file_atomically(const std::string& path, const void* bytes, std::size_t length,
                           std::string* error);

}  // namespace platform
