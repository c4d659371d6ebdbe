// The asset folder: environment override, the installed share folder, then the executable's.
#include "platform/asset_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {
namespace {

bool is_directory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string executable_path() {
    // readlink does not terminate and truncates silently: grow until the result fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        }
        if (buffer.size() >= (1u << 20)) return {};
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string executable_dir() {
    const std::string exe = executable_path();
    const std::size_t slash = exe.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? std::string("/") : exe.substr(0, slash);
}

std::string asset_dir() {
    if (const char* env = std::getenv("QV_ASSET_DIR"); env && *env) {
        std::string dir(env);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    const std::string exe_dir = executable_dir();
    if (exe_dir.empty()) return {};
    const std::string share = exe_dir + "/../share/quorvel";
    if (is_directory(share)) return share;
    return exe_dir;
}

}  // namespace platform
