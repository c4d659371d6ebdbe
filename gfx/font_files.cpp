// Document fonts go into fontconfig's application font set; installed fonts are listed through
// the system font set (FcFontList semantics, never FcFontMatch, which always answers an alias).
#include "gfx/font_files.h"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace ovrafonts {
namespace {

struct ManagerState {
    std::mutex lock;  // guards files and generation, and our calls that change fontconfig
    std::vector<std::string> files;
    std::uint64_t generation = 0;
};

ManagerState& state() {
    static auto* s = new ManagerState;  // never freed: fonts may be asked for during exit
    return *s;
}

bool fontconfig_ready() {
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

bool valid_utf8(const std::string& s) {
    int chars = 0, width = 0;
    return !s.empty() &&
           FcUtf8Len(reinterpret_cast<const FcChar8*>(s.data()), static_cast<int>(s.size()),
                     &chars, &width) == FcTrue &&
           s.find('\0') == std::string::npos;
}

std::string pattern_string(FcPattern* p, const char* object) {
    FcChar8* v = nullptr;
    return FcPatternGetString(p, object, 0, &v) == FcResultMatch && v
               ? reinterpret_cast<const char*>(v)
               : std::string();
}

// fontconfig weights run 0..215; map them to the CSS scale.
int css_weight(int fc_weight) { return static_cast<int>(FcWeightToOpenType(fc_weight)); }

std::shared_ptr<Typeface> typeface_of(FcPattern* p) {
    auto t = std::make_shared<Typeface>();
    t->file = pattern_string(p, FC_FILE);
    t->family = pattern_string(p, FC_FAMILY);
    int v = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &v) == FcResultMatch) t->index = v;
    if (FcPatternGetInteger(p, FC_WEIGHT, 0, &v) == FcResultMatch) t->weight = css_weight(v);
    if (FcPatternGetInteger(p, FC_SLANT, 0, &v) == FcResultMatch) t->italic = v != FC_SLANT_ROMAN;
    return t;
}

// Rebuilds the application font set from `files`; called with the state's lock held.
void rebuild_app_fonts(const std::vector<std::string>& files) {
    FcConfigAppFontClear(nullptr);
    for (const std::string& f : files)
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(f.c_str()));
}

}  // namespace

std::shared_ptr<FontManager> process_font_mgr() {
    static const std::shared_ptr<FontManager> mgr = std::make_shared<FontManager>();
    return mgr;
}

std::shared_ptr<Typeface> FontManager::match_family_style(const std::string& family,
                                                          FontStyle style) const {
    if (family.empty() || !fontconfig_ready()) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    std::shared_ptr<Typeface> best;
    int best_score = 0;
    for (int i = 0; set && i < set->nfont; ++i) {
        std::shared_ptr<Typeface> t = typeface_of(set->fonts[i]);
        if (t->file.empty()) continue;
        const int score = std::abs(t->weight - style.weight) + (t->italic != style.italic ? 1000 : 0);
        if (!best || score < best_score || (score == best_score && t->file < best->file))
            best = t, best_score = score;
    }
    if (set) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return best;
}

std::shared_ptr<Typeface> FontManager::default_typeface(FontStyle style) const {
    if (!fontconfig_ready()) return nullptr;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(style.weight));
    FcPatternAddInteger(pattern, FC_SLANT, style.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::shared_ptr<Typeface> t = match ? typeface_of(match) : nullptr;
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return t && !t->file.empty() ? t : nullptr;
}

std::uint64_t FontManager::generation() const {
    std::lock_guard<std::mutex> guard(state().lock);
    return state().generation;
}

std::vector<std::string> FontManager::registered_files() const {
    std::lock_guard<std::mutex> guard(state().lock);
    return state().files;
}

bool register_font_file(const std::string& path_utf8, std::vector<std::string>* families,
                        std::string* error) {
    if (families) families->clear();
    auto fail = [error](const char* reason) {
        if (error) *error = reason;
        return false;
    };
    if (!valid_utf8(path_utf8)) return fail("the path is not valid UTF-8");
    const int fd = ::open(path_utf8.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail("the font file could not be opened");
    ::close(fd);
    if (!fontconfig_ready()) return fail("Linux does not recognise it as a font");

    // FreeType must open every face before fontconfig is told of the file.
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) return fail("Linux does not recognise it as a font");
    std::vector<std::string> names;
    FT_Face probe = nullptr;
    bool ok = FT_New_Face(ft, path_utf8.c_str(), -1, &probe) == 0 && probe->num_faces > 0;
    const FT_Long faces = ok ? probe->num_faces : 0;
    if (probe) FT_Done_Face(probe);
    for (FT_Long i = 0; ok && i < faces; ++i) {
        FT_Face face = nullptr;
        if (FT_New_Face(ft, path_utf8.c_str(), i, &face) != 0) {
            ok = false;
            break;
        }
        FcPattern* p = FcFreeTypeQueryFace(face, reinterpret_cast<const FcChar8*>(path_utf8.c_str()),
                                           static_cast<unsigned>(i), nullptr);
        std::string family = p ? pattern_string(p, FC_FAMILY) : std::string();
        if (family.empty() && face->family_name) family = face->family_name;
        if (p) FcPatternDestroy(p);
        FT_Done_Face(face);
        if (!family.empty() && std::find(names.begin(), names.end(), family) == names.end())
            names.push_back(family);
    }
    FT_Done_FreeType(ft);
    if (!ok) return fail("Linux does not recognise it as a font");

    {
        ManagerState& s = state();
        std::lock_guard<std::mutex> guard(s.lock);
        if (std::find(s.files.begin(), s.files.end(), path_utf8) == s.files.end()) {
            if (FcConfigAppFontAddFile(nullptr,
                                       reinterpret_cast<const FcChar8*>(path_utf8.c_str())) !=
                FcTrue)
                return fail("Linux does not recognise it as a font");
            s.files.push_back(path_utf8);
            ++s.generation;
        }
    }
    if (families) *families = std::move(names);
    return true;
}

void unregister_font_file(const std::string& path_utf8) {
    if (path_utf8.empty() || !fontconfig_ready()) return;
    ManagerState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    auto it = std::find(s.files.begin(), s.files.end(), path_utf8);
    if (it == s.files.end()) return;
    s.files.erase(it);
    ++s.generation;
    // fontconfig cannot drop one application font; the set is made again without it.
    rebuild_app_fonts(s.files);
}

bool find_system_font_file(const std::string& postscript_name, std::string* path_utf8,
                           int* embedding_value, bool* embedding_value_read) {
    if (embedding_value) *embedding_value = 0;
    if (embedding_value_read) *embedding_value_read = false;
    if (postscript_name.empty() || !fontconfig_ready()) return false;
    FcConfig* config = FcConfigGetCurrent();
    FcFontSet* system = FcConfigGetFonts(config, FcSetSystem);
    if (!system) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME,
                       reinterpret_cast<const FcChar8*>(postscript_name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* sets[] = {system};
    FcFontSet* found = FcFontSetList(config, sets, 1, pattern, objects);
    std::string file;
    int index = 0;
    if (found && found->nfont > 0) {
        file = pattern_string(found->fonts[0], FC_FILE);
        FcPatternGetInteger(found->fonts[0], FC_INDEX, 0, &index);
    }
    if (found) FcFontSetDestroy(found);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (file.empty()) return false;
    if (path_utf8) *path_utf8 = file;

    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) == 0) {
        FT_Face face = nullptr;
        if (FT_New_Face(ft, file.c_str(), index, &face) == 0) {
            FT_ULong len = 0;
            if (FT_Load_Sfnt_Table(face, TTAG_OS2, 0, nullptr, &len) == 0 && len >= 10) {
                FT_Byte head[10];
                FT_ULong want = sizeof head;
                if (FT_Load_Sfnt_Table(face, TTAG_OS2, 0, head, &want) == 0) {
                    if (embedding_value) *embedding_value = (head[8] << 8) | head[9];
                    if (embedding_value_read) *embedding_value_read = true;
                }
            }
            FT_Done_Face(face);
        }
        FT_Done_FreeType(ft);
    }
    return true;
}

}  // namespace ovrafonts
