#pragma once
// HarfBuzz font callbacks that answer from one of our fonts, so that text shaped directly with
// HarfBuzz (the composer's measuring path) measures exactly as the font draws: glyphs from its
// character map, advances and extents at its size, whole units when it has no subpixel
// positioning. Positions are HarfBuzz 16.16 fixed point. The font data of every callback but
// the table one is a `const gfx::Font*` that outlives the HarfBuzz font.

#include <hb.h>

#include <cstdint>

namespace gfx {
class Font;
class Typeface;
}  // namespace gfx

namespace svgscene {

// round(value * 65536), clamped to the range of a 32-bit signed integer.
[[nodiscard]] hb_position_t hb_fixed(double value);

// user_data: a `const gfx::Typeface*`. A read-only blob over a copy of the table; null when
// the typeface has no such table.
hb_blob_t* hb_table_for_typeface(hb_face_t* face, hb_tag_t tag, void* user_data);
hb_bool_t hb_nominal_glyph(hb_font_t*, void* font_data, hb_codepoint_t unicode,
                           hb_codepoint_t* glyph, void*);
hb_bool_t hb_variation_glyph(hb_font_t*, void* font_data, hb_codepoint_t unicode,
                             hb_codepoint_t selector, hb_codepoint_t* glyph, void*);
unsigned hb_nominal_glyphs(hb_font_t*, void* font_data, unsigned count,
                           const hb_codepoint_t* first_unicode, unsigned unicode_stride,
                           hb_codepoint_t* first_glyph, unsigned glyph_stride, void*);
hb_position_t hb_glyph_h_advance(hb_font_t*, void* font_data, hb_codepoint_t glyph, void*);
void hb_glyph_h_advances(hb_font_t*, void* font_data, unsigned count,
                         const hb_codepoint_t* first_glyph, unsigned glyph_stride,
                         hb_position_t* first_advance, unsigned advance_stride, void*);
hb_bool_t hb_glyph_extents(hb_font_t*, void* font_data, hb_codepoint_t glyph,
                           hb_glyph_extents_t* extents, void*);

// The callbacks above on one immutable font-functions object, made once.
[[nodiscard]] hb_font_funcs_t* hb_font_funcs_over_font();
// A HarfBuzz face of the typeface: over its font data when it has some, else built from its
// tables through hb_table_for_typeface (holding the typeface until the face goes).
[[nodiscard]] hb_face_t* hb_face_for_typeface(const gfx::Typeface& typeface);
// A HarfBuzz font over the face whose callbacks answer from `font` (not owned).
[[nodiscard]] hb_font_t* hb_font_over_font(hb_face_t* face, const gfx::Font* font);

}  // namespace svgscene
