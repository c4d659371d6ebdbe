#pragma once
// Faces for drawing short texts (ruler labels, chrome captions): a font file's face (as the
// font manager chose it), shaped with HarfBuzz over the file and drawn with Cairo.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;
typedef struct hb_font_t hb_font_t;

namespace gfx {

class Typeface;
struct TextBlob;

// One font file face. Immutable once made; shared between threads (HarfBuzz's own font
// functions over the file blob, Cairo's FreeType faces under Cairo's lock).
class TextFace {
public:
    ~TextFace();
    TextFace(const TextFace&) = delete;
    TextFace& operator=(const TextFace&) = delete;

    // The face at index in a font file; null when the file is not a readable font.
    static std::shared_ptr<TextFace> open(const std::string& file, int index);

    const std::string& file() const { return file_; }
    hb_font_t* hb_font() const { return hb_font_; }
    cairo_font_face_t* cairo_face() const { return cairo_face_; }
    int units_per_em() const { return upem_; }
    // The same face as a typeface, for glyph runs that are recorded (null when it cannot be
    // made).
    const std::shared_ptr<const Typeface>& typeface() const { return typeface_; }

private:
    TextFace() = default;
    std::string file_;
    hb_font_t* hb_font_ = nullptr;
    cairo_font_face_t* cairo_face_ = nullptr;
    int upem_ = 1000;
    std::shared_ptr<const Typeface> typeface_;
};

// The text shaped with the face as one glyph run at the size, baseline origin at (x, y); null
// for empty text, a face without a typeface or a size that is not positive.
std::shared_ptr<const TextBlob> shaped_text_blob(const std::string& utf8, double x, double y,
                                                 const TextFace& face, double size);

// Shapes and draws text with the current Cairo source, baseline origin at (x, y).
void draw_shaped_text(cairo_t* cr, const std::string& utf8, double x, double y,
                      const TextFace& face, double size);

}  // namespace gfx
