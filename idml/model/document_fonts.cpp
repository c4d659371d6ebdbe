// Document font files.
#include "idml/model/document_fonts.h"

#include <algorithm>

#include "idml/model/document_folders.h"

namespace idml {

bool is_font_file_name(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot + 1 == name.size()) return false;
    const std::string ext = ascii_lower(name.substr(dot + 1));
    return ext == "otf" || ext == "ttf" || ext == "ttc" || ext == "otc";
}

void collect_font_files(const std::string& dir, int depth, std::vector<std::string>& out) {
    if (depth > kDocumentFontMaxDepth || out.size() >= kDocumentFontMaxFiles) return;
    std::vector<std::string> names = list_folder_names(dir);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        if (out.size() >= kDocumentFontMaxFiles) return;
        if (name.empty() || name[0] == '.') continue;
        const std::string path = join_path(dir, name);
        if (is_directory(path)) {
            collect_font_files(path, depth + 1, out);
        } else if (is_regular_file(path) && is_font_file_name(name)) {
            out.push_back(path);
        }
    }
}

std::vector<std::string> list_font_files(const std::string& folder) {
    std::vector<std::string> out;
    if (!is_directory(folder)) return out;
    collect_font_files(folder, 0, out);
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace idml
