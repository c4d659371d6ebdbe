#pragma once
// The folder of the program's data files (the shell's .ui, scripts, hyphenation patterns, the
// tool catalogue): where every lookup of a shipped asset starts.

#include <string>

namespace platform {

// $QV_ASSET_DIR when set and not empty; else <exe folder>/../share/quorvel when that is a
// directory; else the executable's own folder. Empty only when the executable's path cannot be
// read and the variable is unset. Computed on every call, so a test may point the variable
// elsewhere; no trailing slash.
[[nodiscard]] std::string asset_dir();

// The folder holding the running executable (from /proc/self/exe), empty when unreadable.
[[nodiscard]] std::string executable_dir();

}  // namespace platform
