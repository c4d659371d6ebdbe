// Snapshots of the font set: a fontconfig configuration per generation and the face index read
// from it. Names come from the name table through FreeType (one FT_Library per read: FreeType
// objects are never shared between threads).
#include "gfx/font_snapshot.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sys/stat.h>

namespace ovrafonts {
namespace {

std::string pattern_string(FcPattern* p, const char* object, int n = 0) {
    FcChar8* v = nullptr;
    return FcPatternGetString(p, object, n, &v) == FcResultMatch && v
               ? reinterpret_cast<const char*>(v)
               : std::string();
}

int pattern_int(FcPattern* p, const char* object, int fallback) {
    int v = 0;
    return FcPatternGetInteger(p, object, 0, &v) == FcResultMatch ? v : fallback;
}

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string decode_name(const FT_SfntName& n) {
    std::string out;
    const bool utf16 = n.platform_id == TT_PLATFORM_MICROSOFT || n.platform_id == TT_PLATFORM_APPLE_UNICODE;
    if (!utf16) {  // Mac Roman: the ASCII part is all names use in practice
        for (FT_UInt i = 0; i < n.string_len; ++i) append_utf8(out, n.string[i]);
        return out;
    }
    for (FT_UInt i = 0; i + 1 < n.string_len; i += 2) {
        std::uint32_t u = (std::uint32_t(n.string[i]) << 8) | n.string[i + 1];
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < n.string_len) {
            const std::uint32_t lo = (std::uint32_t(n.string[i + 2]) << 8) | n.string[i + 3];
            if (lo >= 0xDC00 && lo < 0xE000) {
                u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        append_utf8(out, u);
    }
    return out;
}

// The name with that id: the US English Windows entry when there is one, else the first
// Unicode entry, else the first entry.
std::string face_name(FT_Face face, FT_UShort id) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    int best = -1, best_rank = 99;
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n) != 0 || n.name_id != id) continue;
        int rank = 3;
        if (n.platform_id == TT_PLATFORM_MICROSOFT && n.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
            rank = 0;
        else if (n.platform_id == TT_PLATFORM_MICROSOFT || n.platform_id == TT_PLATFORM_APPLE_UNICODE)
            rank = 1;
        else if (n.platform_id == TT_PLATFORM_MACINTOSH && n.language_id == TT_MAC_LANGID_ENGLISH)
            rank = 2;
        if (rank < best_rank) best = int(i), best_rank = rank;
    }
    FT_SfntName n;
    if (best < 0 || FT_Get_Sfnt_Name(face, FT_UInt(best), &n) != 0) return {};
    return decode_name(n);
}

std::string format_name(const char* ft_format, bool collection) {
    const std::string f = ft_format ? ft_format : "";
    if (collection) return "Unknown";
    if (f == "CFF") return "OpenTypeCFF";
    if (f == "TrueType") return "TrueType";
    if (f == "Type 1" || f == "CID Type 1") return "Type1";
    if (f == "PCF" || f == "BDF" || f == "Windows FNT") return "Bitmap";
    return "Unknown";
}

FaceNames read_names(const std::string& file, int index) {
    FaceNames names;
    FT_Library ft = nullptr;
    if (FT_Init_FreeType(&ft) != 0) return names;
    FT_Face face = nullptr;
    if (FT_New_Face(ft, file.c_str(), index, &face) == 0) {
        names.family = face_name(face, TT_NAME_ID_FONT_FAMILY);
        if (names.family.empty() && face->family_name) names.family = face->family_name;
        names.face = face_name(face, TT_NAME_ID_FONT_SUBFAMILY);
        if (names.face.empty() && face->style_name) names.face = face->style_name;
        names.typographic_family = face_name(face, TT_NAME_ID_TYPOGRAPHIC_FAMILY);
        names.typographic_face = face_name(face, TT_NAME_ID_TYPOGRAPHIC_SUBFAMILY);
        names.full_name = face_name(face, TT_NAME_ID_FULL_NAME);
        names.postscript_name = face_name(face, TT_NAME_ID_PS_NAME);
        if (names.postscript_name.empty() && FT_Get_Postscript_Name(face))
            names.postscript_name = FT_Get_Postscript_Name(face);
        names.format = format_name(FT_Get_Font_Format(face), face->num_faces > 1);
        FT_ULong len = 0;
        if (FT_Load_Sfnt_Table(face, TTAG_OS2, 0, nullptr, &len) == 0 && len >= 10) {
            FT_Byte head[10];
            FT_ULong want = sizeof head;
            if (FT_Load_Sfnt_Table(face, TTAG_OS2, 0, head, &want) == 0) {
                names.fs_type = (head[8] << 8) | head[9];
                names.has_fs_type = true;
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(ft);
    return names;
}

std::string face_key(const std::string& file, int index) {
    return file + '\x1f' + std::to_string(index);
}

// The face key plus the file's size and modification time, so that a font file replaced in
// place (a document's fonts folder updated between two openings) is read again.
std::string file_face_key(const std::string& file, int index) {
    struct stat st {};
    std::string key = face_key(file, index);
    if (::stat(file.c_str(), &st) == 0) {
        key += '\x1f' + std::to_string(st.st_size) + '\x1f' + std::to_string(st.st_mtim.tv_sec) +
               '.' + std::to_string(st.st_mtim.tv_nsec);
    }
    return key;
}

int width_class(int fc_width) {
    static const int steps[] = {FC_WIDTH_ULTRACONDENSED, FC_WIDTH_EXTRACONDENSED,
                                FC_WIDTH_CONDENSED,      FC_WIDTH_SEMICONDENSED,
                                FC_WIDTH_NORMAL,         FC_WIDTH_SEMIEXPANDED,
                                FC_WIDTH_EXPANDED,       FC_WIDTH_EXTRAEXPANDED,
                                FC_WIDTH_ULTRAEXPANDED};
    int best = 5, best_d = 1 << 30;
    for (int i = 0; i < 9; ++i) {
        const int d = std::abs(steps[i] - fc_width);
        if (d < best_d) best = i + 1, best_d = d;
    }
    return best;
}

void add_set(FcFontSet* set, bool registered, FaceCache& cache, std::vector<FaceRecord>& out) {
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern* p = set->fonts[i];
        FaceRecord r;
        r.file = pattern_string(p, FC_FILE);
        if (r.file.empty()) continue;
        r.index = pattern_int(p, FC_INDEX, 0);
        if (r.index > 0xFFFF) continue;  // named instances of variable fonts: the default stands
        for (int n = 0;; ++n) {
            std::string f = pattern_string(p, FC_FAMILY, n);
            if (f.empty()) break;
            r.fc_families.push_back(std::move(f));
        }
        r.names = cache.names(r.file, r.index);
        if (r.names.family.empty() && !r.fc_families.empty()) r.names.family = r.fc_families[0];
        r.style.weight = int(FcWeightToOpenType(pattern_int(p, FC_WEIGHT, FC_WEIGHT_REGULAR)));
        r.style.width = width_class(pattern_int(p, FC_WIDTH, FC_WIDTH_NORMAL));
        const int slant = pattern_int(p, FC_SLANT, FC_SLANT_ROMAN);
        r.style.slant = slant == FC_SLANT_ROMAN    ? gfx::FontStyle::kUpright
                        : slant == FC_SLANT_ITALIC ? gfx::FontStyle::kItalic
                                                   : gfx::FontStyle::kOblique;
        r.registered = registered;
        FcCharSet* cs = nullptr;
        if (FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch) r.charset = cs;
        out.push_back(std::move(r));
    }
}

std::vector<std::size_t> sorted_by_regularity(const std::vector<FaceRecord>& faces,
                                              std::vector<std::size_t> ids) {
    std::stable_sort(ids.begin(), ids.end(), [&](std::size_t a, std::size_t b) {
        const auto ka = std::make_tuple(regularity(faces[a].style), faces[a].file, faces[a].index);
        const auto kb = std::make_tuple(regularity(faces[b].style), faces[b].file, faces[b].index);
        return ka < kb;
    });
    return ids;
}

}  // namespace

std::string fold_case(const std::string& s, bool drop_spaces) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (drop_spaces && c == ' ') continue;
        out += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    }
    return out;
}

int regularity(const gfx::FontStyle& s) {
    return s.slant * 100000 + std::abs(s.width - 5) * 1000 + std::abs(s.weight - 400);
}

int style_distance(const gfx::FontStyle& have, const gfx::FontStyle& want) {
    const bool slant_differs = (have.slant != gfx::FontStyle::kUpright) !=
                               (want.slant != gfx::FontStyle::kUpright);
    return (slant_differs ? 10000 : 0) + 100000 * std::abs(have.width - want.width) +
           std::abs(have.weight - want.weight);
}

bool FaceRecord::has_char(std::uint32_t c) const {
    return charset && FcCharSetHasChar(charset, c) == FcTrue;
}

FaceNames FaceCache::names(const std::string& file, int index) {
    const std::string key = file_face_key(file, index);
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto it = entries_.find(key);
        if (it != entries_.end() && it->second.read) return it->second.names;
    }
    FaceNames names = read_names(file, index);
    std::lock_guard<std::mutex> guard(lock_);
    Entry& e = entries_[key];
    e.names = names;
    e.read = true;
    return names;
}

std::shared_ptr<gfx::Typeface> FaceCache::typeface(const FaceRecord& face) {
    const std::string key = file_face_key(face.file, face.index);
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (auto t = entries_[key].typeface.lock()) return t;
    }
    std::shared_ptr<gfx::Typeface> made =
        gfx::Typeface::make_from_file(face.file, face.index, {face.wide_family(), face.style});
    std::lock_guard<std::mutex> guard(lock_);
    Entry& e = entries_[key];
    if (auto t = e.typeface.lock()) return t;  // another thread made it meanwhile
    e.typeface = made;
    return made;
}

Snapshot::~Snapshot() {
    if (config_) FcConfigDestroy(config_);
}

std::shared_ptr<const Snapshot> Snapshot::build(const std::vector<std::string>& files,
                                                bool use_current, FaceCache& cache) {
    std::shared_ptr<Snapshot> s(new Snapshot());
    s->cache_ = &cache;
    if (FcInit() != FcTrue) return s;
    if (use_current) {
        s->config_ = FcConfigReference(nullptr);
    } else {
        s->config_ = FcConfigCreate();
        if (s->config_ && (FcConfigParseAndLoad(s->config_, nullptr, FcTrue) != FcTrue ||
                           FcConfigBuildFonts(s->config_) != FcTrue)) {
            FcConfigDestroy(s->config_);
            s->config_ = nullptr;
        }
        if (!s->config_) s->config_ = FcConfigReference(nullptr);  // the system fonts alone
        for (const std::string& f : files)
            FcConfigAppFontAddFile(s->config_, reinterpret_cast<const FcChar8*>(f.c_str()));
        FcConfigSetCurrent(s->config_);
    }
    if (!s->config_) return s;
    add_set(FcConfigGetFonts(s->config_, FcSetSystem), false, cache, s->faces_);
    add_set(FcConfigGetFonts(s->config_, FcSetApplication), true, cache, s->faces_);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < s->faces_.size(); ++i) {
        const FaceRecord& f = s->faces_[i];
        s->by_file_.emplace(face_key(f.file, f.index), i);
        for (const std::string& fam : f.fc_families)
            if (seen.insert(fold_case(fam)).second) s->families_.push_back(fam);
    }
    std::sort(s->families_.begin(), s->families_.end());
    return s;
}

std::vector<std::size_t> Snapshot::family_faces(const std::string& name) const {
    std::vector<std::size_t> ids;
    const std::string want = fold_case(name);
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const FaceRecord& face = faces_[i];
        bool named = fold_case(face.names.family) == want ||
                     (!face.names.typographic_family.empty() &&
                      fold_case(face.names.typographic_family) == want);
        for (std::size_t n = 0; !named && n < face.fc_families.size(); ++n)
            named = fold_case(face.fc_families[n]) == want;
        if (named) ids.push_back(i);
    }
    return sorted_by_regularity(faces_, std::move(ids));
}

std::vector<std::size_t> Snapshot::legacy_family_faces(const std::string& name) const {
    std::vector<std::size_t> ids;
    const std::string want = fold_case(name);
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (fold_case(faces_[i].names.family) == want) ids.push_back(i);
    return sorted_by_regularity(faces_, std::move(ids));
}

std::vector<std::size_t> Snapshot::typographic_family_faces(const std::string& name) const {
    std::vector<std::size_t> ids;
    const std::string want = fold_case(name);
    for (std::size_t i = 0; i < faces_.size(); ++i)
        if (fold_case(faces_[i].wide_family()) == want) ids.push_back(i);
    return ids;
}

long Snapshot::face_at(const std::string& file, int index) const {
    auto it = by_file_.find(face_key(file, index));
    return it == by_file_.end() ? -1 : long(it->second);
}

std::optional<long> Snapshot::cached_fallback(const std::string& key) const {
    std::lock_guard<std::mutex> guard(fallback_lock_);
    auto it = fallbacks_.find(key);
    if (it == fallbacks_.end()) return std::nullopt;
    return it->second;
}

void Snapshot::keep_fallback(const std::string& key, long face) const {
    std::lock_guard<std::mutex> guard(fallback_lock_);
    if (fallbacks_.size() >= 4096) fallbacks_.clear();
    fallbacks_[key] = face;
}

std::shared_ptr<gfx::Typeface> Snapshot::typeface(std::size_t face) const {
    if (face >= faces_.size()) return nullptr;
    return cache_->typeface(faces_[face]);
}

}  // namespace ovrafonts
