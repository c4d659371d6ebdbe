#pragma once
// Whether fonts are installed: the interface through which the IDML side (font resolution, the
// new-document factory, packaging) asks about faces. It lives below the IDML layer because its
// one implementation reads the process font set (system_font_probe_fc.cpp).

#include <cstdint>
#include <string>

namespace idml {

// A probe's answer about one face; a default record is "not found" with every string empty.
struct SystemFontMatch {
    bool found = false;
    std::string family;
    std::string style;
    std::string postscript_name;
    std::string full_name;
    std::string file;  // left empty by the system probe
    std::string format;  // "OpenTypeCFF", "TrueType", "Type1", "Bitmap" or "Unknown"
    std::int32_t value = 0;  // left 0 by the system probe
};

// Traits of a wanted face: weight -0.8 (lightest) .. 0.62 (heaviest), 0 regular; width -1
// (narrowest) .. 1 (widest), 0 normal.
struct FontTraits {
    double weight = 0;
    double width = 0;
    bool italic = false;
};

class SystemFontProbe {
public:
    virtual ~SystemFontProbe() = default;
    // The face of a family whose name equals `style` ignoring case (then also ignoring spaces);
    // with an empty style, the family's first (most regular) face.
    [[nodiscard]] virtual SystemFontMatch probe(const std::string& family,
                                                const std::string& style) const = 0;
    [[nodiscard]] virtual SystemFontMatch probe_postscript(const std::string& name) const = 0;
    [[nodiscard]] virtual SystemFontMatch probe_traits(const std::string& family,
                                                       const FontTraits& traits) const = 0;
    // A face of the desktop's interface font, asked with `style` and then with no style; not
    // found when `family` is empty.
    [[nodiscard]] virtual SystemFontMatch probe_platform(const std::string& family,
                                                         const std::string& style) const = 0;
};

// The process-wide probe over the process font set; never null.
[[nodiscard]] SystemFontProbe* system_font_probe();

}  // namespace idml

namespace ovrafonts {

// The same probe, under the font manager's own name.
[[nodiscard]] idml::SystemFontProbe* system_font_probe();
// The trait scales of FontTraits on fontconfig's: CSS weight 100..900 and width class 1..9.
[[nodiscard]] int css_weight_of_trait(double weight);
[[nodiscard]] int width_class_of_trait(double width);

}  // namespace ovrafonts
