// Document folders and path operations.
#include "idml/model/document_folders.h"

#include <filesystem>

#include "idml/package/folder_listing.h"

namespace idml {

namespace {

std::filesystem::file_status status_of(const std::string& path) {
    std::error_code ec;
    const std::filesystem::file_status s = std::filesystem::status(path, ec);
    return ec ? std::filesystem::file_status{} : s;
}

bool is_drive(const std::string& component) {
    return component.size() == 2 && component[1] == ':' &&
           ((component[0] >= 'a' && component[0] <= 'z') ||
            (component[0] >= 'A' && component[0] <= 'Z'));
}

}  // namespace

std::string ascii_lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    }
    return text;
}

std::string path_folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string path_file_name(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join_path(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (a.back() == '/') return a + b;
    return a + "/" + b;
}

std::string join_path_normalized(const std::string& a, const std::string& b) {
    const std::string joined = join_path(a, b);
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= joined.size()) {
        std::size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string part = joined.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty()) return "/";
    std::string out = is_drive(parts[0]) ? std::string() : std::string("/");
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '/';
        out += parts[i];
    }
    return out;
}

bool is_directory(const std::string& path) {
    return !path.empty() && std::filesystem::is_directory(status_of(path));
}

bool is_regular_file(const std::string& path) {
    return !path.empty() && std::filesystem::is_regular_file(status_of(path));
}

std::vector<std::string> list_folder_names(const std::string& folder) {
    std::vector<std::string> names;
    FolderListing* listing = folder_open(folder.c_str());
    if (listing == nullptr) return names;
    while (const FolderEntry* entry = folder_next(listing)) {
        const std::string name = entry->name;
        if (name.empty() || name == "." || name == "..") continue;
        names.push_back(name);
    }
    (void)folder_close(listing);
    return names;
}

std::string find_child_folder(const std::string& parent, const std::vector<std::string>& names,
                              const std::string& wanted) {
    const std::string lowered = ascii_lower(wanted);
    std::string best;
    for (const std::string& name : names) {
        if (ascii_lower(name) != lowered || !is_directory(join_path(parent, name))) continue;
        if (name == wanted) return join_path(parent, name);
        if (best.empty() || name < best) best = name;
    }
    return best.empty() ? std::string() : join_path(parent, best);
}

DocumentFolders document_folders(const std::string& document_path) {
    DocumentFolders out;
    const std::string folder = path_folder(document_path);
    if (!is_directory(folder)) return out;
    out.folder = folder;
    const std::vector<std::string> names = list_folder_names(folder);
    out.links_folder = find_child_folder(folder, names, "Links");
    out.fonts_folder = find_child_folder(folder, names, "Document fonts");
    return out;
}

}  // namespace idml
