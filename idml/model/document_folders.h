#pragma once
// The folders beside an opened document: its own folder and the "Links" and "Document fonts"
// subfolders that packaging a document produces, with the '/'-separated path operations and
// folder listings that finding them (and relinking) uses.

#include <string>
#include <vector>

namespace idml {

struct DocumentFolders {
    std::string folder;
    std::string links_folder;  // empty when none
    std::string fonts_folder;  // empty when none
};

[[nodiscard]] DocumentFolders document_folders(const std::string& document_path);

// Before the last '/' ("/" when that is the first character; empty without '/').
[[nodiscard]] std::string path_folder(const std::string& path);
// After the last '/' (the whole path without '/'; empty when it ends with '/').
[[nodiscard]] std::string path_file_name(const std::string& path);
[[nodiscard]] std::string join_path(const std::string& a, const std::string& b);
// Joined, with empty and "." components dropped and ".." resolved; a drive stays in front.
[[nodiscard]] std::string join_path_normalized(const std::string& a, const std::string& b);
// Asked of the file system following links; a path that cannot be examined is neither.
[[nodiscard]] bool is_directory(const std::string& path);
[[nodiscard]] bool is_regular_file(const std::string& path);
// Entry names in listing order without "." and ".."; empty when the folder cannot be opened.
[[nodiscard]] std::vector<std::string> list_folder_names(const std::string& folder);
// The child folder named `wanted` ignoring ASCII case: an exact match first, else the byte-wise
// smallest; the joined path, or empty.
[[nodiscard]] std::string find_child_folder(const std::string& parent,
                                            const std::vector<std::string>& names,
                                            const std::string& wanted);
[[nodiscard]] std::string ascii_lower(std::string text);

}  // namespace idml
