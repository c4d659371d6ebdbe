#pragma once
// Durable whole-file replacement: write a temporary file of our own beside the target, flush it
// to disk, rename it over the target and flush the folder, so a crash leaves the old or the new
// file, never a half-written one. The one implementation behind every atomic write of the program.

#include <string>
#include <string_view>

namespace platform {

// The step at which a replacement failed.
enum class AtomicWriteStep { None, CreateTemp, WriteTemp, Rename };

// Writes `bytes` to a temporary file created exclusively under a fresh name in the target's
// folder (".~qv<pid>-<unique>.tmp": never a file, hard link or symbolic link that was already
// there), syncs it, renames it onto `target` and syncs the target's folder. Two writers of one
// target each write their own temporary file, so the target always holds one complete save. A
// new target gets `new_file_mode` (less the umask); an existing target's permission bits are
// kept. Temporary files of this pattern whose writing process is gone are removed first. On
// failure the temporary file is removed, the target is untouched, `failed_step` (when given)
// names the step, and the answer is the errno value; 0 on success.
[[nodiscard]] int replace_file_atomically(const std::string& target, std::string_view bytes,
                                          unsigned new_file_mode = 0666,
                                          AtomicWriteStep* failed_step = nullptr);

// Removes the temporary files of replace_file_atomically in `folder` that a process which no
// longer runs left behind (a crash or a kill during a save). Files of a running process and
// anything not of the pattern are left alone. Answers how many were removed.
int remove_stale_temp_files(const std::string& folder);

// True when `name` (a file name, no folder) is one of our temporary files; `pid` gets the
// process that created it.
[[nodiscard]] bool is_temp_file_name(std::string_view name, long* pid = nullptr);

// The folder part of a path: "." for a bare name, "/" for a file at the root.
[[nodiscard]] std::string folder_of(const std::string& path);

// Writes `bytes` to `path` in place (truncating) and syncs it. errno value or 0.
[[nodiscard]] int write_file_synced(const std::string& path, std::string_view bytes);

}  // namespace platform
