// The font store: the registered files, the generation and the current snapshot. A change of
// the files builds the next snapshot complete under the store's lock and swaps it in; readers
// copy the pointer under the lock and work on their snapshot without it.
#include "gfx/font_files.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

#include "gfx/font_snapshot.h"
#include "gfx/utf8.h"

namespace ovrafonts {
namespace {

struct FontStore {
    std::mutex lock;  // guards files, current and current_generation; generation's increments
    std::vector<std::string> files;
    std::atomic<std::uint64_t> generation{0};
    std::shared_ptr<const Snapshot> current;
    std::uint64_t current_generation = 0;
    FaceCache faces;
};

FontStore& store() {
    static auto* s = new FontStore;  // never freed: fonts may be asked for during exit
    return *s;
}

bool usable_path(const std::string& s) {
    return !s.empty() && s.find('\0') == std::string::npos && gfx::valid_utf8(s.data(), s.size());
}

void add_unique(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

// Opens every face of the file with FreeType; false when any cannot be opened.
bool read_families(const std::string& path, std::vector<std::string>& names) {
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) return false;
    FT_Face probe = nullptr;
    bool ok = FT_New_Face(ft, path.c_str(), -1, &probe) == 0 && probe->num_faces > 0;
    const FT_Long faces = ok ? probe->num_faces : 0;
    if (probe) FT_Done_Face(probe);
    FT_Done_FreeType(ft);
    for (FT_Long i = 0; ok && i < faces; ++i) {
        const FaceNames n = store().faces.names(path, int(i));
        if (n.family.empty() && n.postscript_name.empty()) {
            ok = false;
            break;
        }
        add_unique(names, n.family);
        add_unique(names, n.typographic_family);
    }
    return ok;
}

// Rebuilds the current snapshot for the files; called with the store's lock held.
void swap_in_snapshot(FontStore& s) {
    s.current = Snapshot::build(s.files, false, s.faces);
    s.current_generation = s.generation.load();
}

}  // namespace

std::shared_ptr<const Snapshot> current_snapshot() {
    FontStore& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.current) {
        s.current = Snapshot::build(s.files, s.files.empty(), s.faces);
        s.current_generation = s.generation.load();
    } else if (s.current_generation != s.generation.load()) {
        swap_in_snapshot(s);
    }
    return s.current;
}

std::uint64_t font_set_generation() { return store().generation.load(); }

bool register_font_file(const std::string& path_utf8, std::vector<std::string>* families,
                        std::string* error) {
    if (families) families->clear();
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    if (!usable_path(path_utf8)) return fail("the path is not valid UTF-8");
    const int fd = ::open(path_utf8.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("the font file could not be opened");
    ::close(fd);
    std::vector<std::string> names;
    if (!read_families(path_utf8, names)) return fail("Linux does not recognise it as a font");
    {
        FontStore& s = store();
        std::lock_guard<std::mutex> guard(s.lock);
        if (std::find(s.files.begin(), s.files.end(), path_utf8) == s.files.end()) {
            s.files.push_back(path_utf8);
            s.generation.fetch_add(1);
            swap_in_snapshot(s);
        }
    }
    if (families) *families = std::move(names);
    return true;
}

void unregister_font_file(const std::string& path_utf8) {
    if (path_utf8.empty()) return;
    FontStore& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = std::find(s.files.begin(), s.files.end(), path_utf8);
    if (it == s.files.end()) return;
    s.files.erase(it);
    s.generation.fetch_add(1);
    // fontconfig cannot drop one application font: the next generation is a new configuration.
    swap_in_snapshot(s);
}

bool font_file_for_postscript_name(const std::string& postscript_name, std::string* path_utf8,
                                   int* fs_type, bool* has_fs_type) {
    if (fs_type) *fs_type = 0;
    if (has_fs_type) *has_fs_type = false;
    if (postscript_name.empty()) return false;
    const std::shared_ptr<const Snapshot> snap = current_snapshot();
    for (const FaceRecord& f : snap->faces()) {
        if (f.names.postscript_name != postscript_name) continue;
        if (path_utf8) *path_utf8 = f.file;
        if (f.names.has_fs_type) {
            if (fs_type) *fs_type = f.names.fs_type;
            if (has_fs_type) *has_fs_type = true;
        }
        return true;
    }
    return false;
}

std::uint64_t ProcessFontMgr::generation() const { return font_set_generation(); }

std::vector<std::string> ProcessFontMgr::registered_files() const {
    std::lock_guard<std::mutex> guard(store().lock);
    return store().files;
}

}  // namespace ovrafonts
