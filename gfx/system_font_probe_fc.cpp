#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "gfx/system_font_probe.h"

namespace idml {
namespace {

struct Candidate {
    std::vector<std::string> styles;  // every style name the face carries, the first is its own
    std::string postscript_name;
    std::string full_name;
    std::string file;
    std::string format;
    int index = 0;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
    int width = FC_WIDTH_NORMAL;
};

std::string pattern_string(FcPattern* pattern, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, n, &value) == FcResultMatch && value != nullptr) {
        return reinterpret_cast<const char*>(value);
    }
    return {};
}

int pattern_int(FcPattern* pattern, const char* object, int fallback) {
    int value = 0;
    return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

// fontconfig's FC_FONTFORMAT names the font file's kind.
std::string font_type_of(const std::string& format) {
    if (format == "CFF") return "OpenTypeCFF";
    if (format == "TrueType") return "TrueType";
    if (format == "Type 1" || format == "CID Type 1") return "Type1";
    if (format == "PCF" || format == "BDF" || format == "Windows FNT") return "Bitmap";
    return "Unknown";
}

std::string folded(const std::string& text, bool drop_spaces) {
    std::string out;
    for (unsigned char c : text) {
        if (drop_spaces && c == ' ') continue;
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

// The faces of one family, most regular first (regular weight, upright, normal width), so that
// "the family's first face" is the one a user expects.
std::vector<Candidate> list_family(const std::string& family) {
    std::vector<Candidate> faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FILE, FC_INDEX,
                         FC_FONTFORMAT, FC_WEIGHT, FC_SLANT, FC_WIDTH, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    if (set != nullptr) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            Candidate c;
            for (int n = 0;; ++n) {
                std::string style = pattern_string(font, FC_STYLE, n);
                if (style.empty()) break;
                c.styles.push_back(style);
            }
            c.postscript_name = pattern_string(font, FC_POSTSCRIPT_NAME);
            c.full_name = pattern_string(font, FC_FULLNAME);
            c.file = pattern_string(font, FC_FILE);
            c.format = pattern_string(font, FC_FONTFORMAT);
            c.index = pattern_int(font, FC_INDEX, 0);
            c.weight = pattern_int(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
            c.slant = pattern_int(font, FC_SLANT, FC_SLANT_ROMAN);
            c.width = pattern_int(font, FC_WIDTH, FC_WIDTH_NORMAL);
            faces.push_back(std::move(c));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    auto key = [](const Candidate& c) {
        return std::make_tuple(std::abs(c.weight - FC_WEIGHT_REGULAR), c.slant,
                               std::abs(c.width - FC_WIDTH_NORMAL), c.file, c.index);
    };
    std::sort(faces.begin(), faces.end(),
              [&](const Candidate& a, const Candidate& b) { return key(a) < key(b); });
    return faces;
}

const Candidate* pick(const std::vector<Candidate>& faces, const std::string& face) {
    if (faces.empty()) return nullptr;
    if (face.empty()) return &faces.front();
    for (bool drop_spaces : {false, true}) {
        const std::string wanted = folded(face, drop_spaces);
        for (const Candidate& c : faces) {
            for (const std::string& style : c.styles) {
                if (folded(style, drop_spaces) == wanted) return &c;
            }
        }
    }
    return nullptr;
}

// The family fontconfig gives for the generic interface font.
std::string interface_font_family() {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (pattern == nullptr) return {};
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string family;
    if (match != nullptr) {
        family = pattern_string(match, FC_FAMILY);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return family;
}

class FontconfigProbe final : public SystemFontProbe {
public:
    FaceMatch find_face(const std::string& family, const std::string& face) const override {
        FaceMatch match;
        if (family.empty() || !ready()) return match;
        const std::vector<Candidate> faces = list_family(family);
        const Candidate* c = pick(faces, face);
        if (c == nullptr) return match;
        match.found = true;
        match.family = family;
        match.face = !c->styles.empty() ? c->styles.front() : (face.empty() ? "Regular" : face);
        match.postscript_name = c->postscript_name;
        match.full_name = c->full_name;
        match.file = c->file;
        match.font_type = font_type_of(c->format);
        match.face_index = c->index;
        return match;
    }

    FaceMatch system_fallback_face(const std::string& family,
                                   const std::string& face) const override {
        if (family.empty() || !ready()) return {};
        const std::string ui_family = interface_font_family();
        if (ui_family.empty()) return {};
        FaceMatch match = find_face(ui_family, face);
        if (!match.found) match = find_face(ui_family, {});
        return match;
    }

private:
    static bool ready() {
        static const bool initialised = FcInit() == FcTrue;
        return initialised;
    }
};

}  // namespace

SystemFontProbe* system_font_probe() {
    static FontconfigProbe probe;
    return &probe;
}

}  // namespace idml
