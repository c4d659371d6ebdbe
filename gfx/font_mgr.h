#pragma once
// The font manager interface every typeface request goes through: the process font manager
// answers it from fontconfig, and the browser-compatible matcher wraps it. Reference counted by
// shared_ptr; implementations may be called from any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/font_style.h"
#include "gfx/typeface.h"

namespace gfx {

class FontMgr {
public:
    virtual ~FontMgr() = default;

    [[nodiscard]] virtual int count_families() const = 0;
    [[nodiscard]] virtual std::string family_name(int index) const = 0;
    // The faces of a family, most regular first; empty when the family is absent.
    [[nodiscard]] virtual std::vector<std::shared_ptr<Typeface>> match_family(
        const std::string& family) const = 0;
    // The face of the family closest to the style; null when the family is absent.
    [[nodiscard]] virtual std::shared_ptr<Typeface> match_family_style(
        const std::string& family, FontStyle style) const = 0;
    // A face that has a glyph for the character, preferring the family and style; null when no
    // face has one.
    [[nodiscard]] virtual std::shared_ptr<Typeface> match_family_style_character(
        const std::string& family, FontStyle style, const std::vector<std::string>& bcp47,
        std::uint32_t character) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Typeface> make_from_data(std::string bytes,
                                                                   int index) const = 0;
    [[nodiscard]] virtual std::shared_ptr<Typeface> make_from_file(const std::string& path,
                                                                   int index) const = 0;
    // A face for the family and style, standing in a default face for a family the system
    // lacks (an empty family asks for the default face).
    [[nodiscard]] virtual std::shared_ptr<Typeface> legacy_make_typeface(
        const std::string& family, FontStyle style) const = 0;
};

}  // namespace gfx
