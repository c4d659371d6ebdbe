#pragma once
// A font face as text is shaped and measured with it: one face of a font file, its names and
// style, and one HarfBuzz face and font over the file's bytes that every thread shares (the
// OpenType functions read the shared blob; no FreeType face is shared between threads).
// Immutable once made; held through shared_ptr. Ids only grow and are never reused.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/font_style.h"

typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;

namespace gfx {

// One coordinate of a variable font: axis tag (four bytes, big-endian packed) and value.
struct VariationCoordinate {
    std::uint32_t axis = 0;
    float value = 0;
    friend bool operator==(const VariationCoordinate&, const VariationCoordinate&) = default;
};

struct VariationAxis {
    std::uint32_t tag = 0;
    float min = 0, def = 0, max = 0;
    bool hidden = false;
};

// Names and style the font manager knows for a face.
struct TypefaceNames {
    std::string family;
    FontStyle style;
};

class Typeface {
public:
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // The face at `index` of a font file; null when the file is not a readable font.
    static std::shared_ptr<Typeface> make_from_file(const std::string& file, int index,
                                                    TypefaceNames names = {});
    // The face at `index` of font bytes held in memory.
    static std::shared_ptr<Typeface> make_from_data(std::string bytes, int index);

    [[nodiscard]] std::uint32_t unique_id() const { return id_; }
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] int index() const { return index_; }
    [[nodiscard]] const std::string& family() const { return names_.family; }
    [[nodiscard]] FontStyle style() const { return names_.style; }
    [[nodiscard]] int units_per_em() const { return upem_; }
    [[nodiscard]] int glyph_count() const { return glyphs_; }
    [[nodiscard]] const std::vector<VariationCoordinate>& variations() const { return coords_; }

    // Shared HarfBuzz objects: the font is at units-per-em scale with the OpenType functions and
    // this typeface's variation coordinates. Read-only use from any thread.
    [[nodiscard]] hb_face_t* hb_face() const { return face_; }
    [[nodiscard]] hb_font_t* hb_font() const { return font_; }

    // A copy of the table with that tag; empty when the face has none.
    [[nodiscard]] std::string table(std::uint32_t tag) const;
    [[nodiscard]] std::vector<VariationAxis> variation_axes() const;
    // The same face at other variation coordinates; null when the face has no axes.
    [[nodiscard]] std::shared_ptr<Typeface> with_variations(
        const std::vector<VariationCoordinate>& coords) const;

private:
    Typeface() = default;
    static std::shared_ptr<Typeface> over_face(hb_face_t* face, std::string file, int index,
                                               TypefaceNames names,
                                               std::vector<VariationCoordinate> coords);
    std::uint32_t id_ = 0;
    std::string file_;
    int index_ = 0;
    TypefaceNames names_;
    int upem_ = 1000;
    int glyphs_ = 0;
    std::vector<VariationCoordinate> coords_;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
};

// Packs four characters into a tag ('w','d','t','h' -> 'wdth').
constexpr std::uint32_t tag4(char a, char b, char c, char d) {
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

}  // namespace gfx
