// Document fonts and installed-font lookup over the process font manager. fontconfig's
// application font set is the one registry here, so a font the manager accepts is usable by
// every text path at once and there is no second registration that could refuse it.
#include "foundation/font_file_services.h"

#include "gfx/font_files.h"

namespace qv {

bool register_document_font(const std::string& path_utf8, std::vector<std::string>* families,
                            std::string* error) {
    if (path_utf8.empty()) {
        if (error) *error = "the path is not valid UTF-8";
        return false;
    }
    std::vector<std::string> names;
    if (!ovrafonts::register_font_file(path_utf8, &names, error)) return false;
    if (families) *families = std::move(names);
    return true;
}

void unregister_document_font(const std::string& path_utf8) {
    ovrafonts::unregister_font_file(path_utf8);
}

bool system_font_file(const std::string& postscript_name, std::string* path_utf8, int* fs_type) {
    std::string path;
    int value = 0;
    bool read = false;
    if (!ovrafonts::find_system_font_file(postscript_name, &path, &value, &read)) return false;
    if (path_utf8) *path_utf8 = path;
    if (fs_type) *fs_type = read ? value : kEmbeddingUnreadable;
    return true;
}

}  // namespace qv
