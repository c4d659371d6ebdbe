#pragma once
// The per-user data folder $XDG_DATA_HOME/Quorvel (default ~/.local/share/Quorvel), which holds
// the settings file, recovery checkpoints, logs, crash reports and the thumbnail cache.

#include <string>

namespace qv {

// The folder named by the environment variable with "/Quorvel" appended, created (with any
// missing parents) when missing; empty when the variable is unset, empty or not absolute.
[[nodiscard]] std::string env_folder(const char* variable);
// $XDG_DATA_HOME/Quorvel, or $HOME/.local/share/Quorvel when XDG_DATA_HOME is unset, empty or
// relative; created when missing; empty when neither gives an absolute folder.
[[nodiscard]] std::string app_data_dir();

}  // namespace qv
