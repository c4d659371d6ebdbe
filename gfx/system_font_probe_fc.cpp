// The system font probe over the process font set: "is this face installed" is answered from
// our face index of the current snapshot (never from FcFontMatch, which always answers).
#include "gfx/system_font_probe.h"

#include <fontconfig/fontconfig.h>

#include <cmath>

#include "gfx/font_files.h"
#include "gfx/font_snapshot.h"

namespace ovrafonts {
namespace {

using idml::SystemFontMatch;

SystemFontMatch found(const FaceRecord& f, std::string family, std::string style) {
    SystemFontMatch m;
    m.found = true;
    m.family = std::move(family);
    m.style = std::move(style);
    m.postscript_name = f.names.postscript_name;
    m.full_name = f.names.full_name;
    m.format = f.names.format;
    return m;
}

// The full name less its family prefix and the space after it ("DejaVu Sans Bold" -> "Bold").
std::string full_name_rest(const FaceRecord& f, const std::string& family) {
    const std::string prefix = f.names.typographic_family.empty() ? family
                                                                   : f.names.typographic_family;
    const std::string& full = f.names.full_name;
    if (full.size() <= prefix.size() + 1) return {};
    if (fold_case(full.substr(0, prefix.size())) != fold_case(prefix)) return {};
    if (full[prefix.size()] != ' ') return {};
    return full.substr(prefix.size() + 1);
}

// Search among faces known by their typographic family (names 16/17).
SystemFontMatch typographic_search(const Snapshot& snap, const std::string& family,
                                   const std::string& style) {
    if (family.empty()) return {};
    const std::vector<std::size_t> ids = snap.typographic_family_faces(family);
    if (ids.empty()) return {};
    const FaceRecord* chosen = nullptr;
    std::string chosen_name;
    if (style.empty()) {
        chosen = &snap.faces()[ids.front()];
    } else {
        for (bool drop_spaces : {false, true}) {
            const std::string want = fold_case(style, drop_spaces);
            for (std::size_t id : ids) {
                const FaceRecord& f = snap.faces()[id];
                for (const std::string& c :
                     {f.names.typographic_face, f.names.face, full_name_rest(f, family)}) {
                    if (!c.empty() && fold_case(c, drop_spaces) == want) {
                        chosen = &f;
                        chosen_name = f.names.typographic_face.empty() ? c : f.names.typographic_face;
                        break;
                    }
                }
                if (chosen) break;
            }
            if (chosen) break;
        }
    }
    if (!chosen || chosen->names.postscript_name.empty()) return {};
    if (chosen_name.empty())
        chosen_name = chosen->names.typographic_face.empty() ? chosen->names.face
                                                             : chosen->names.typographic_face;
    const std::string fam = chosen->names.typographic_family.empty()
                                ? family
                                : chosen->names.typographic_family;
    return found(*chosen, fam,
                 !chosen_name.empty() ? chosen_name : !style.empty() ? style : "Regular");
}

// CSS-like weight of a trait weight on the -0.8 .. 0.62 scale.
int trait_weight(double x) {
    static const double b[9] = {-0.8, -0.6, -0.4, 0.0, 0.23, 0.3, 0.4, 0.56, 0.62};
    if (x <= b[0]) return 100;
    if (x > b[8]) return 900;
    for (int i = 1; i <= 8; ++i) {
        if (x <= b[i]) {
            const double w = 100.0 * i + 100.0 * (x - b[i - 1]) / (b[i] - b[i - 1]);
            return int(std::round(w));
        }
    }
    return 900;
}

int trait_width(double w) {
    const int s = int(std::round(w * 4)) + 5;
    return s < 1 ? 1 : s > 9 ? 9 : s;
}

// The family the desktop uses for interface text.
std::string interface_family(const Snapshot& snap) {
    if (!snap.config()) return {};
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("system-ui"));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcConfigSubstitute(snap.config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(snap.config(), pattern, &result);
    std::string family;
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            const long id = snap.face_at(reinterpret_cast<const char*>(file), index);
            if (id >= 0) family = snap.faces()[std::size_t(id)].names.family;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

class FontconfigProbe final : public idml::SystemFontProbe {
public:
    SystemFontMatch probe(const std::string& family, const std::string& style) const override {
        if (family.empty()) return {};
        const auto snap = current_snapshot();
        const std::vector<std::size_t> ids = snap->legacy_family_faces(family);
        if (ids.empty()) return typographic_search(*snap, family, style);
        const FaceRecord* chosen = nullptr;
        if (style.empty()) {
            chosen = &snap->faces()[ids.front()];
        } else {
            for (bool drop_spaces : {false, true}) {
                for (std::size_t id : ids) {
                    const FaceRecord& f = snap->faces()[id];
                    if (fold_case(f.names.face, drop_spaces) == fold_case(style, drop_spaces)) {
                        chosen = &f;
                        break;
                    }
                }
                if (chosen) break;
            }
        }
        if (!chosen) return typographic_search(*snap, family, style);
        if (chosen->names.postscript_name.empty()) return {};
        return found(*chosen, family,
                     !chosen->names.face.empty() ? chosen->names.face
                     : !style.empty()            ? style
                                                 : "Regular");
    }

    SystemFontMatch probe_postscript(const std::string& name) const override {
        if (name.empty()) return {};
        const auto snap = current_snapshot();
        for (const FaceRecord& f : snap->faces()) {
            if (f.names.postscript_name != name) continue;
            if (f.names.family.empty()) return {};
            return found(f, f.names.family, f.names.face);
        }
        return {};
    }

    SystemFontMatch probe_traits(const std::string& family,
                                 const idml::FontTraits& traits) const override {
        if (family.empty()) return {};
        const gfx::FontStyle want{trait_weight(traits.weight), trait_width(traits.width),
                                  traits.italic ? gfx::FontStyle::kItalic
                                                : gfx::FontStyle::kUpright};
        const auto snap = current_snapshot();
        std::vector<std::size_t> ids = snap->legacy_family_faces(family);
        const bool by_family = !ids.empty();
        if (!by_family) ids = snap->typographic_family_faces(family);
        long best = -1;
        int best_score = 0;
        for (std::size_t id : ids) {
            const int score = style_distance(snap->faces()[id].style, want);
            if (best < 0 || score < best_score) best = long(id), best_score = score;
        }
        if (best < 0) return {};
        const std::string& ps = snap->faces()[std::size_t(best)].names.postscript_name;
        if (ps.empty()) return {};
        SystemFontMatch m = probe_postscript(ps);
        if (by_family && m.found && fold_case(m.family) != fold_case(family)) return {};
        return m;
    }

    SystemFontMatch probe_platform(const std::string& family,
                                   const std::string& style) const override {
        if (family.empty()) return {};
        const std::string ui = interface_family(*current_snapshot());
        if (ui.empty()) return {};
        SystemFontMatch m = probe(ui, style);
        if (!m.found) m = probe(ui, {});
        return m;
    }
};

}  // namespace

// Exposed for tests of the trait scale.
int css_weight_of_trait(double weight) { return trait_weight(weight); }
int width_class_of_trait(double width) { return trait_width(width); }

idml::SystemFontProbe* system_font_probe() {
    static FontconfigProbe probe;
    return &probe;
}

}  // namespace ovrafonts

namespace idml {
SystemFontProbe* system_font_probe() { return ovrafonts::system_font_probe(); }
}  // namespace idml
