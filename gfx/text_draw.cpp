#include "gfx/text_draw.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <vector>

#include "gfx/text_blob.h"
#include "gfx/typeface.h"

namespace gfx {
namespace {

struct Glyphs {
    hb_buffer_t* buffer = nullptr;
    ~Glyphs() { hb_buffer_destroy(buffer); }
};

void shape(Glyphs& glyphs, const std::string& utf8, const TextFace& face) {
    glyphs.buffer = hb_buffer_create();
    hb_buffer_add_utf8(glyphs.buffer, utf8.data(), int(utf8.size()), 0, int(utf8.size()));
    hb_buffer_guess_segment_properties(glyphs.buffer);
    hb_shape(face.hb_font(), glyphs.buffer, nullptr, 0);
}

}  // namespace

TextFace::~TextFace() {
    if (hb_font_) hb_font_destroy(hb_font_);
    if (cairo_face_) cairo_font_face_destroy(cairo_face_);
}

std::shared_ptr<TextFace> TextFace::open(const std::string& file, int index) {
    if (file.empty() || index < 0) return nullptr;
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    if (hb_blob_get_length(blob) == 0) {
        hb_blob_destroy(blob);
        return nullptr;
    }
    hb_face_t* hb_face = hb_face_create(blob, unsigned(index));
    hb_blob_destroy(blob);
    const unsigned upem = hb_face_get_upem(hb_face);
    if (hb_face_get_glyph_count(hb_face) == 0) {
        hb_face_destroy(hb_face);
        return nullptr;
    }
    std::shared_ptr<TextFace> face(new TextFace());
    face->upem_ = int(upem);
    face->hb_font_ = hb_font_create(hb_face);
    hb_face_destroy(hb_face);
    hb_font_set_scale(face->hb_font_, face->upem_, face->upem_);
    hb_ot_font_set_funcs(face->hb_font_);
    // Cairo opens its own FreeType face of the same file and index, so glyph ids agree.
    FcPattern* exact = FcPatternCreate();
    FcPatternAddString(exact, FC_FILE, reinterpret_cast<const FcChar8*>(file.c_str()));
    FcPatternAddInteger(exact, FC_INDEX, index);
    face->cairo_face_ = cairo_ft_font_face_create_for_pattern(exact);
    FcPatternDestroy(exact);
    if (cairo_font_face_status(face->cairo_face_) != CAIRO_STATUS_SUCCESS) return nullptr;
    face->file_ = file;
    face->typeface_ = Typeface::make_from_file(file, index);
    return face;
}

std::shared_ptr<const TextBlob> shaped_text_blob(const std::string& utf8, double x, double y,
                                                 const TextFace& face, double size) {
    if (utf8.empty() || !(size > 0) || !face.typeface()) return nullptr;
    Glyphs glyphs;
    shape(glyphs, utf8, face);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(glyphs.buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(glyphs.buffer, &count);
    if (count == 0) return nullptr;
    const double scale = size / face.units_per_em();
    TextBlobBuilder builder;
    TextBlobBuilder::RunStorage run = builder.alloc_run(Font(face.typeface(), float(size)), count);
    double pen_x = x, pen_y = y;
    for (unsigned i = 0; i < count; ++i) {
        run.glyphs[i] = std::uint16_t(info[i].codepoint);
        run.positions[i] = {float(pen_x + pos[i].x_offset * scale),
                            float(pen_y - pos[i].y_offset * scale)};
        pen_x += pos[i].x_advance * scale;
        pen_y -= pos[i].y_advance * scale;
    }
    return builder.make();
}

void draw_shaped_text(cairo_t* cr, const std::string& utf8, double x, double y,
                      const TextFace& face, double size) {
    if (utf8.empty() || !(size > 0)) return;
    Glyphs glyphs;
    shape(glyphs, utf8, face);
    unsigned count = 0;
    hb_glyph_info_t* info = hb_buffer_get_glyph_infos(glyphs.buffer, &count);
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(glyphs.buffer, &count);
    const double scale = size / face.units_per_em();
    std::vector<cairo_glyph_t> out(count);
    double pen_x = x, pen_y = y;
    for (unsigned i = 0; i < count; ++i) {
        out[i].index = info[i].codepoint;
        out[i].x = pen_x + pos[i].x_offset * scale;
        out[i].y = pen_y - pos[i].y_offset * scale;
        pen_x += pos[i].x_advance * scale;
        pen_y -= pos[i].y_advance * scale;
    }
    cairo_set_font_face(cr, face.cairo_face());
    cairo_set_font_size(cr, size);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_show_glyphs(cr, out.data(), int(count));
}

}  // namespace gfx
