// The HarfBuzz callbacks over our fonts.
#include "gfx/hb_font_callbacks.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "gfx/font.h"
#include "gfx/typeface.h"

namespace svgscene {
namespace {

const gfx::Font& font_of(void* font_data) { return *static_cast<const gfx::Font*>(font_data); }

double advance_of(const gfx::Font& font, std::uint16_t glyph) {
    const double w = font.width(glyph);
    return font.subpixel() ? w : std::floor(w + 0.5);
}

}  // namespace

hb_position_t hb_fixed(double value) {
    const double v = std::round(value * 65536.0);
    if (!(v > double(INT32_MIN))) return INT32_MIN;
    if (v >= double(INT32_MAX)) return INT32_MAX;
    return hb_position_t(v);
}

hb_blob_t* hb_table_for_typeface(hb_face_t*, hb_tag_t tag, void* user_data) {
    const auto* typeface = static_cast<const gfx::Typeface*>(user_data);
    if (!typeface) return nullptr;
    std::string bytes = typeface->table(tag);
    if (bytes.empty()) return nullptr;
    auto* owned = new std::string(std::move(bytes));
    return hb_blob_create(owned->data(), unsigned(owned->size()), HB_MEMORY_MODE_READONLY, owned,
                          [](void* p) { delete static_cast<std::string*>(p); });
}

hb_bool_t hb_nominal_glyph(hb_font_t*, void* font_data, hb_codepoint_t unicode,
                           hb_codepoint_t* glyph, void*) {
    *glyph = font_of(font_data).glyph_for(unicode);
    return *glyph != 0;
}

hb_bool_t hb_variation_glyph(hb_font_t* font, void* font_data, hb_codepoint_t unicode,
                             hb_codepoint_t, hb_codepoint_t* glyph, void* user_data) {
    return hb_nominal_glyph(font, font_data, unicode, glyph, user_data);
}

unsigned hb_nominal_glyphs(hb_font_t*, void* font_data, unsigned count,
                           const hb_codepoint_t* first_unicode, unsigned unicode_stride,
                           hb_codepoint_t* first_glyph, unsigned glyph_stride, void*) {
    std::vector<std::uint32_t> code_points(count);
    for (unsigned i = 0; i < count; ++i) {
        code_points[i] = *reinterpret_cast<const hb_codepoint_t*>(
            reinterpret_cast<const char*>(first_unicode) + std::size_t(i) * unicode_stride);
    }
    std::vector<std::uint16_t> glyphs(count);
    font_of(font_data).utf32_to_glyphs(code_points.data(), int(count), glyphs.data());
    unsigned done = 0;
    for (; done < count && glyphs[done] != 0; ++done) {
        *reinterpret_cast<hb_codepoint_t*>(reinterpret_cast<char*>(first_glyph) +
                                           std::size_t(done) * glyph_stride) = glyphs[done];
    }
    return done;
}

hb_position_t hb_glyph_h_advance(hb_font_t*, void* font_data, hb_codepoint_t glyph, void*) {
    return hb_fixed(advance_of(font_of(font_data), std::uint16_t(glyph)));
}

void hb_glyph_h_advances(hb_font_t*, void* font_data, unsigned count,
                         const hb_codepoint_t* first_glyph, unsigned glyph_stride,
                         hb_position_t* first_advance, unsigned advance_stride, void*) {
    const gfx::Font& font = font_of(font_data);
    std::vector<std::uint16_t> glyphs(count);
    for (unsigned i = 0; i < count; ++i) {
        glyphs[i] = std::uint16_t(*reinterpret_cast<const hb_codepoint_t*>(
            reinterpret_cast<const char*>(first_glyph) + std::size_t(i) * glyph_stride));
    }
    std::vector<float> widths(count);
    font.widths(glyphs.data(), int(count), widths.data());
    for (unsigned i = 0; i < count; ++i) {
        const double w = font.subpixel() ? widths[i] : std::floor(double(widths[i]) + 0.5);
        *reinterpret_cast<hb_position_t*>(reinterpret_cast<char*>(first_advance) +
                                          std::size_t(i) * advance_stride) = hb_fixed(w);
    }
}

hb_bool_t hb_glyph_extents(hb_font_t*, void* font_data, hb_codepoint_t glyph,
                           hb_glyph_extents_t* extents, void*) {
    const gfx::Font& font = font_of(font_data);
    gfx::GlyphBounds b = font.bounds(std::uint16_t(glyph));
    double left = b.left, top = b.top, right = b.right, bottom = b.bottom;
    if (!font.subpixel()) {
        left = std::floor(left);
        top = std::floor(top);
        right = std::ceil(right);
        bottom = std::ceil(bottom);
    }
    extents->x_bearing = hb_fixed(left);
    extents->y_bearing = hb_fixed(-top);
    extents->width = hb_fixed(right - left);
    extents->height = hb_fixed(-(bottom - top));
    return true;
}

hb_font_funcs_t* hb_font_funcs_over_font() {
    static hb_font_funcs_t* funcs = [] {
        hb_font_funcs_t* f = hb_font_funcs_create();
        hb_font_funcs_set_nominal_glyph_func(f, hb_nominal_glyph, nullptr, nullptr);
        hb_font_funcs_set_nominal_glyphs_func(f, hb_nominal_glyphs, nullptr, nullptr);
        hb_font_funcs_set_variation_glyph_func(f, hb_variation_glyph, nullptr, nullptr);
        hb_font_funcs_set_glyph_h_advance_func(f, hb_glyph_h_advance, nullptr, nullptr);
        hb_font_funcs_set_glyph_h_advances_func(f, hb_glyph_h_advances, nullptr, nullptr);
        hb_font_funcs_set_glyph_extents_func(f, hb_glyph_extents, nullptr, nullptr);
        hb_font_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

hb_face_t* hb_face_for_typeface(const gfx::Typeface& typeface) {
    if (typeface.hb_face()) return hb_face_reference(typeface.hb_face());
    return hb_face_create_for_tables(hb_table_for_typeface,
                                     const_cast<gfx::Typeface*>(&typeface), nullptr);
}

hb_font_t* hb_font_over_font(hb_face_t* face, const gfx::Font* font) {
    hb_font_t* f = hb_font_create(face);
    hb_font_set_funcs(f, hb_font_funcs_over_font(), const_cast<gfx::Font*>(font), nullptr);
    hb_font_set_scale(f, hb_fixed(font->size()), hb_fixed(font->size()));
    return f;
}

}  // namespace svgscene
