#pragma once
// The local file a link text names: absolute paths, drive paths and "file:" URIs (with or
// without an authority, percent-encoded), and the file name a link stores. Pure text functions
// used to relink a moved document's placed files.

#include <string>

namespace qv {

// The local path of a path or an absolute "file:" URI, with "\" written "/"; empty for a
// relative "file:" URI and for any other text.
[[nodiscard]] std::string link_uri_to_path(const std::string& text);
// The local path a link text stands for; false for an empty text, a malformed "file://" URI and
// a URI of another scheme.
bool link_local_path(const std::string& text, std::string& path);
// The last component of the local path; empty when there is none (or only a drive).
[[nodiscard]] std::string link_file_name(const std::string& text);

}  // namespace qv
