#pragma once
// Durable whole-file replacement: write a temporary file beside the target, flush it to disk,
// rename it over the target and flush the folder, so a crash leaves the old or the new file,
// never a half-written one. Used by the shim's file writes and the settings store.

#include <string>
#include <string_view>

namespace platform {

// Writes `bytes` to `temp_path` (replacing it), syncs it, renames it onto `target` and syncs
// the target's folder. An existing target's permission bits are kept. On failure the temporary
// file is removed, the target is untouched, and the answer is the errno value; 0 on success.
[[nodiscard]] int replace_file_atomically(const std::string& target, const std::string& temp_path,
                                          std::string_view bytes);

// Writes `bytes` to `path` in place (truncating) and syncs it. errno value or 0.
[[nodiscard]] int write_file_synced(const std::string& path, std::string_view bytes);

}  // namespace platform
