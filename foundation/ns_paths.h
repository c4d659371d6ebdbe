#pragma once
// Cocoa-style path helpers of the shared core on UTF-8 paths. Both "/" and "\" count as
// separators when taking paths apart, so Windows-style paths from documents split correctly.

#include <filesystem>
#include <string>

namespace ns {

// The text after the last separator, ignoring trailing separators ("a/b/" -> "b", "/" -> "").
[[nodiscard]] std::string lastPathComponent(const std::string& path);
// The text after the last "." of the last component, unless that "." starts it.
[[nodiscard]] std::string pathExtension(const std::string& path);
// folder + separator + component; "\" only for a folder written with "\" and no "/", else "/".
[[nodiscard]] std::string stringByAppendingPathComponent(const std::string& folder,
                                                         const std::string& component);
// The file system's path for a UTF-8 path.
[[nodiscard]] std::filesystem::path path_from_utf8(const std::string& path);

}  // namespace ns
