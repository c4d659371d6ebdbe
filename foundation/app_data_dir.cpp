#include "foundation/app_data_dir.h"

#include <cstdlib>

#include "foundation/atomic_file.h"

namespace qv {
namespace {

// A folder from the environment counts only when absolute (the XDG rule for relative values).
std::string absolute_env(const char* variable) {
    const char* value = variable ? std::getenv(variable) : nullptr;
    if (!value || value[0] != '/') return std::string();
    return value;
}

std::string quorvel_folder_in(const std::string& base) {
    if (base.empty()) return std::string();
    std::string folder = base;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += folder == "/" ? "Quorvel" : "/Quorvel";
    // An existing folder is the normal case; a folder that cannot be made shows up later as a
    // failed write, which the callers handle.
    (void)make_folders(folder);
    return folder;
}

}  // namespace

std::string env_folder(const char* variable) { return quorvel_folder_in(absolute_env(variable)); }

std::string app_data_dir() {
    std::string base = absolute_env("XDG_DATA_HOME");
    if (base.empty()) {
        std::string home = absolute_env("HOME");
        if (!home.empty()) base = home + "/.local/share";
    }
    return quorvel_folder_in(base);
}

}  // namespace qv
