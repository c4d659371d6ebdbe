#pragma once
// Faces for drawing short texts (ruler labels, chrome captions): found through fontconfig,
// shaped with HarfBuzz over the font file and drawn with Cairo.

#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct hb_font_t hb_font_t;

namespace gfx {

// One font file face. Immutable once made; shared between threads (HarfBuzz's own font
// functions over the file blob, Cairo's FreeType faces under Cairo's lock).
class TextFace {
public:
    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    // The face of an installed family at a weight (400 normal, 600 semibold, 700 bold) when
    // fontconfig lists that family; null otherwise.
    static std::shared_ptr<TextFace> installed_family(const std::string& family, int weight);
    // The default sans-serif face at a weight; null only when no font is installed at all.
    static std::shared_ptr<TextFace> default_sans(int weight);

    const std::string& family() const { return family_; }
    const std::string& file() const { return file_; }
    hb_font_t* hb_font() const { return hb_font_; }
    cairo_font_face_t* cairo_face() const { return cairo_face_; }
    int units_per_em() const { return upem_; }

private:
    TextFace() = default;
    // Both take fontconfig patterns (void* keeps fontconfig out of this header); from_query
    // consumes its pattern.
    static std::shared_ptr<TextFace> from_match(void* fc_pattern);
    static std::shared_ptr<TextFace> from_query(void* fc_pattern, int weight);
    std::string family_;
    std::string file_;
    hb_font_t* hb_font_ = nullptr;
    cairo_font_face_t* cairo_face_ = nullptr;
    int upem_ = 1000;
};

// Shapes and draws text with the current Cairo source, baseline origin at (x, y).
void draw_shaped_text(cairo_t* cr, const std::string& utf8, double x, double y,
                      const TextFace& face, double size);

}  // namespace gfx
