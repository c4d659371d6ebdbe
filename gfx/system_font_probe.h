#pragma once
// Which font faces are installed: the lookups through which the new-document factory chooses
// its default fonts. The interface lives here, below the IDML layer that calls it, because its
// one implementation asks fontconfig (system_font_probe_fc.cpp).

#include <cstdint>
#include <string>

namespace idml {

// A probe's answer about one face.
struct FaceMatch {
    bool found = false;
    std::string family;
    std::string face;
    std::string postscript_name;
    std::string full_name;
    std::string file;             // the font file the face comes from
    std::string font_type;        // "OpenTypeCFF", "TrueType", "Type1", "Bitmap" or "Unknown"
    std::int32_t face_index = 0;  // index of the face inside its file
};

class SystemFontProbe {
public:
    virtual ~SystemFontProbe() = default;
    // The face of an installed family whose name equals `face` ignoring case (then ignoring
    // case and spaces); with an empty face, the family's first (most regular) face.
    [[nodiscard]] virtual FaceMatch find_face(const std::string& family,
                                              const std::string& face) const = 0;
    // A face of the desktop's interface font, asked with `face` and then with no face; not
    // found when `family` is empty.
    [[nodiscard]] virtual FaceMatch system_fallback_face(const std::string& family,
                                                         const std::string& face) const = 0;
};

// The process-wide probe over fontconfig, built on first use; never null.
[[nodiscard]] SystemFontProbe* system_font_probe();

}  // namespace idml
