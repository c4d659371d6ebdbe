#pragma once
// Whole-file replacement that never leaves a half-written target: the bytes go to a temporary
// file beside the target, are flushed to disk, renamed over the target, and the folder is
// flushed. Used by the settings store: the Status-returning face of
// platform::replace_file_atomically.

#include <string>
#include <string_view>

#include "foundation/result.h"

namespace qv {

// Writes `bytes` to a fresh temporary file beside `path` (created exclusively with `mode`, less
// the umask), fsyncs it, renames it over `path` and fsyncs the folder. On failure the target is
// untouched, the temp file is removed and the reason names the step and the system's error text.
[[nodiscard]] Status write_file_atomically(const std::string& path, std::string_view bytes,
                                           unsigned mode = 0666);

// Creates a folder and any missing parents with `mode`; true when it exists afterwards.
bool make_folders(const std::string& path, unsigned mode = 0700);

}  // namespace qv
