#pragma once
// Link strings as local paths: "file:" URIs (an authority after "//" dropped, %XX decoded) and
// absolute paths. Used by the placed-graphics provider and the render mode's link probing.

#include <string>

namespace qv {

// The local path of a trimmed "file:" URI (scheme in any letter case). False for anything
// else, for "//" with no further "/", and for an empty path.
[[nodiscard]] bool file_uri_to_path(const std::string& uri, std::string& path);

// The local file a link names: a "file:" URI's path, or an absolute path as it stands (after
// trimming); "" for other schemes, relative text and empty links.
[[nodiscard]] std::string link_uri_to_path(const std::string& uri);

}  // namespace qv
