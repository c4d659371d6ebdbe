// The process font manager's requests, each answered from the snapshot current at the call.
// Family matching is strict (our face index, never FcFontMatch); only the legacy request and
// the character fallback ask fontconfig for its closest font.
#include <fontconfig/fontconfig.h>

#include <optional>
#include <string>

#include "gfx/font_files.h"
#include "gfx/font_snapshot.h"

namespace ovrafonts {
namespace {

std::shared_ptr<gfx::Typeface> closest(const Snapshot& snap, const std::vector<std::size_t>& ids,
                                       gfx::FontStyle style) {
    long best = -1;
    int best_score = 0;
    for (std::size_t id : ids) {
        const int score = style_distance(snap.faces()[id].style, style);
        if (best < 0 || score < best_score) best = long(id), best_score = score;
    }
    return best < 0 ? nullptr : snap.typeface(std::size_t(best));
}

// The face fontconfig ranks first for a pattern of the family and style; with a character,
// the first that has it. The answer is kept in the snapshot: fontconfig sorts the whole set.
std::shared_ptr<gfx::Typeface> fontconfig_choice(const Snapshot& snap, const std::string& family,
                                                 gfx::FontStyle style, std::uint32_t character,
                                                 bool need_character) {
    if (!snap.config()) return nullptr;
    const std::string key = family + '\x1f' + std::to_string(style.packed()) + '\x1f' +
                            (need_character ? std::to_string(character) : std::string("-"));
    if (const std::optional<long> kept = snap.cached_fallback(key))
        return *kept < 0 ? nullptr : snap.typeface(std::size_t(*kept));
    FcPattern* pattern = FcPatternCreate();
    // A family the system lacks falls to the default sans-serif face, as desktops configure it.
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(style.weight));
    FcPatternAddInteger(pattern, FC_SLANT,
                        style.slant == gfx::FontStyle::kItalic    ? FC_SLANT_ITALIC
                        : style.slant == gfx::FontStyle::kOblique ? FC_SLANT_OBLIQUE
                                                                  : FC_SLANT_ROMAN);
    if (need_character) {
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, character);
        FcPatternAddCharSet(pattern, FC_CHARSET, cs);
        FcCharSetDestroy(cs);
    }
    FcConfigSubstitute(snap.config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(snap.config(), pattern, FcFalse, nullptr, &result);
    long found = -1;
    for (int i = 0; sorted && i < sorted->nfont && found < 0; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &index);
        const long id = snap.face_at(reinterpret_cast<const char*>(file), index);
        if (id < 0) continue;
        if (need_character && !snap.faces()[std::size_t(id)].has_char(character)) continue;
        found = id;
    }
    if (sorted) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    snap.keep_fallback(key, found);
    return found < 0 ? nullptr : snap.typeface(std::size_t(found));
}

}  // namespace

std::shared_ptr<ProcessFontMgr> process_font_mgr() {
    static const std::shared_ptr<ProcessFontMgr> mgr = std::make_shared<ProcessFontMgr>();
    return mgr;
}

int ProcessFontMgr::count_families() const {
    return int(current_snapshot()->families().size());
}

std::string ProcessFontMgr::family_name(int index) const {
    const auto snap = current_snapshot();
    if (index < 0 || std::size_t(index) >= snap->families().size()) return {};
    return snap->families()[std::size_t(index)];
}

std::vector<std::shared_ptr<gfx::Typeface>> ProcessFontMgr::match_family(
    const std::string& family) const {
    std::vector<std::shared_ptr<gfx::Typeface>> out;
    if (family.empty()) return out;
    const auto snap = current_snapshot();
    for (std::size_t id : snap->family_faces(family))
        if (auto t = snap->typeface(id)) out.push_back(std::move(t));
    return out;
}

std::shared_ptr<gfx::Typeface> ProcessFontMgr::match_family_style(const std::string& family,
                                                                  gfx::FontStyle style) const {
    if (family.empty()) return nullptr;
    const auto snap = current_snapshot();
    return closest(*snap, snap->family_faces(family), style);
}

std::shared_ptr<gfx::Typeface> ProcessFontMgr::match_family_style_character(
    const std::string& family, gfx::FontStyle style, const std::vector<std::string>&,
    std::uint32_t character) const {
    const auto snap = current_snapshot();
    return fontconfig_choice(*snap, family, style, character, true);
}

std::shared_ptr<gfx::Typeface> ProcessFontMgr::make_from_data(std::string bytes,
                                                              int index) const {
    return gfx::Typeface::make_from_data(std::move(bytes), index);
}

std::shared_ptr<gfx::Typeface> ProcessFontMgr::make_from_file(const std::string& path,
                                                              int index) const {
    return gfx::Typeface::make_from_file(path, index);
}

std::shared_ptr<gfx::Typeface> ProcessFontMgr::legacy_make_typeface(const std::string& family,
                                                                    gfx::FontStyle style) const {
    const auto snap = current_snapshot();
    if (!family.empty()) {
        if (auto t = closest(*snap, snap->family_faces(family), style)) return t;
    }
    return fontconfig_choice(*snap, family, style, 0, false);
}

std::shared_ptr<gfx::Typeface> ProcessFontMgr::default_typeface(gfx::FontStyle style) const {
    return legacy_make_typeface({}, style);
}

}  // namespace ovrafonts
