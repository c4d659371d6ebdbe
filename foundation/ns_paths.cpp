#include "foundation/ns_paths.h"

namespace ns {
namespace {

bool is_separator(char c) { return c == '/' || c == '\\'; }

}  // namespace

std::string lastPathComponent(const std::string& path) {
    size_t end = path.size();
    while (end > 1 && is_separator(path[end - 1])) --end;
    const std::string trimmed = path.substr(0, end);
    const size_t sep = trimmed.find_last_of("/\\");
    return sep == std::string::npos ? trimmed : trimmed.substr(sep + 1);
}

std::string pathExtension(const std::string& path) {
    const std::string name = lastPathComponent(path);
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return name.substr(dot + 1);
}

std::string stringByAppendingPathComponent(const std::string& folder,
                                           const std::string& component) {
    if (folder.empty()) return component;
    if (is_separator(folder.back())) return folder + component;
    // A backslash is an ordinary file-name byte here; only a folder written purely in the
    // Windows style keeps its own separator.
    const bool windows_style =
        folder.find('\\') != std::string::npos && folder.find('/') == std::string::npos;
    return folder + (windows_style ? '\\' : '/') + component;
}

std::filesystem::path path_from_utf8(const std::string& path) {
    return std::filesystem::path(path);
}

}  // namespace ns
