#pragma once
// Durable whole-file replacement: write a temporary file beside the target, flush it to disk,
// rename it over the target and flush the folder, so a crash leaves the old or the new file,
// never a half-written one. The one implementation behind every atomic write of the program.

#include <string>
#include <string_view>

namespace platform {

// The step at which a replacement failed.
enum class AtomicWriteStep { None, CreateTemp, WriteTemp, Rename };

// Writes `bytes` to `temp_path` (replacing a file there; a symbolic link there is refused),
// syncs it, renames it onto `target` and syncs the target's folder. A new target gets
// `new_file_mode` (less the umask); an existing target's permission bits are kept. On failure
// the temporary file is removed, the target is untouched, `failed_step` (when given) names the
// step, and the answer is the errno value; 0 on success.
[[nodiscard]] int replace_file_atomically(const std::string& target, const std::string& temp_path,
                                          std::string_view bytes, unsigned new_file_mode = 0666,
                                          AtomicWriteStep* failed_step = nullptr);

// Writes `bytes` to `path` in place (truncating) and syncs it. errno value or 0.
[[nodiscard]] int write_file_synced(const std::string& path, std::string_view bytes);

}  // namespace platform
