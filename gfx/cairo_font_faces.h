#pragma once
// Cairo font faces of our typefaces (cairo-ft over the typeface's file and face index, with its
// variation coordinates), made once per typeface and kept for the process. Used for drawing
// glyph runs as text on vector targets.

#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace gfx {

class Typeface;

// Borrowed; null when the typeface has no file or Cairo cannot open it.
cairo_font_face_t* cairo_face_for(const Typeface& typeface);
// The typeface's variation coordinates as Cairo's variation text ("wght=700,wdth=80").
std::string cairo_variations_text(const Typeface& typeface);

}  // namespace gfx
