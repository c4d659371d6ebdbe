// Finding the hyphenation pattern folder from the asset folder or the executable's place.
#include "text/shaping/hyphen_pattern_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/asset_dir.h"

namespace svgscene {
namespace {

namespace fs = std::filesystem;

// Follows symbolic links; every error counts as "not a directory".
bool is_dir(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec) && !ec;
}

std::string executable_path() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

}  // namespace

std::string hyphen_pattern_folder_for(const std::string& executable_path,
                                      const std::string& asset_folder) {
    if (!asset_folder.empty()) {
        const fs::path in_assets = fs::path(asset_folder) / "hyphen-patterns";
        if (is_dir(in_assets)) return in_assets.string();
    }
    if (executable_path.empty()) return {};
    fs::path folder = fs::path(executable_path).parent_path();
    if (folder.empty()) return {};
    const fs::path beside = folder / "hyphen-patterns";
    if (is_dir(beside)) return beside.string();
    for (int level = 0; level < 4; ++level) {
        const fs::path parent = folder.parent_path();
        if (parent.empty() || parent == folder) return {};
        folder = parent;
        const fs::path candidate = folder / "third_party" / "hyphen-patterns";
        if (is_dir(candidate)) return candidate.string();
    }
    return {};
}

std::string hyphen_pattern_folder() {
    return hyphen_pattern_folder_for(executable_path(), platform::asset_dir());
}

}  // namespace svgscene
