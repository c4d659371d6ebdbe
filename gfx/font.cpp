// Measuring through the typeface's shared HarfBuzz font (units per em) scaled to the size.
#include "gfx/font.h"

#include <hb-ot.h>
#include <hb.h>

#include <cmath>

#include "gfx/utf8.h"

namespace gfx {
namespace {

struct OutlineSink {
    GlyphOutline* out;
    float scale;
    void add(GlyphOutline::Verb v, std::initializer_list<float> xy) {
        out->verbs.push_back(v);
        for (auto it = xy.begin(); it != xy.end(); it += 2)
            out->points.push_back({it[0] * scale, -it[1] * scale});
    }
};

hb_draw_funcs_t* outline_funcs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
                static_cast<OutlineSink*>(d)->add(GlyphOutline::Verb::kMove, {x, y});
            },
            nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float x, float y, void*) {
                static_cast<OutlineSink*>(d)->add(GlyphOutline::Verb::kLine, {x, y});
            },
            nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float cx, float cy, float x, float y,
               void*) {
                static_cast<OutlineSink*>(d)->add(GlyphOutline::Verb::kQuad, {cx, cy, x, y});
            },
            nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, float c1x, float c1y, float c2x,
               float c2y, float x, float y, void*) {
                static_cast<OutlineSink*>(d)->add(GlyphOutline::Verb::kCubic,
                                                  {c1x, c1y, c2x, c2y, x, y});
            },
            nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(
            f,
            [](hb_draw_funcs_t*, void* d, hb_draw_state_t*, void*) {
                auto* sink = static_cast<OutlineSink*>(d);
                sink->out->verbs.push_back(GlyphOutline::Verb::kClose);
            },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

}  // namespace

Font::Font(std::shared_ptr<const Typeface> typeface, float size)
    : typeface_(std::move(typeface)), size_(size > 0 ? size : 0) {}

float Font::scale() const { return typeface_ ? size_ / float(typeface_->units_per_em()) : 0; }

std::uint16_t Font::glyph_for(std::uint32_t code_point) const {
    if (!typeface_) return 0;
    hb_codepoint_t g = 0;
    return hb_font_get_nominal_glyph(typeface_->hb_font(), code_point, &g) ? std::uint16_t(g) : 0;
}

std::vector<std::uint16_t> Font::utf8_to_glyphs(const char* text, std::size_t length) const {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < length;) out.push_back(glyph_for(decode_utf8(text, length, i)));
    return out;
}

void Font::utf32_to_glyphs(const std::uint32_t* code_points, int count,
                           std::uint16_t* glyphs) const {
    for (int i = 0; i < count; ++i) glyphs[i] = glyph_for(code_points[i]);
}

float Font::width(std::uint16_t glyph) const {
    if (!typeface_) return 0;
    return float(hb_font_get_glyph_h_advance(typeface_->hb_font(), glyph)) * scale();
}

void Font::widths(const std::uint16_t* glyphs, int count, float* out) const {
    for (int i = 0; i < count; ++i) out[i] = width(glyphs[i]);
}

GlyphBounds Font::bounds(std::uint16_t glyph) const {
    GlyphBounds b;
    hb_glyph_extents_t e{};
    if (!typeface_ || !hb_font_get_glyph_extents(typeface_->hb_font(), glyph, &e)) return b;
    const float s = scale();
    b.left = float(e.x_bearing) * s;
    b.top = -float(e.y_bearing) * s;
    b.right = float(e.x_bearing + e.width) * s;
    b.bottom = float(-(e.y_bearing + e.height)) * s;
    return b;
}

bool Font::outline(std::uint16_t glyph, GlyphOutline* out) const {
    out->verbs.clear();
    out->points.clear();
    if (!typeface_) return false;
    OutlineSink sink{out, scale()};
    hb_font_get_glyph_shape(typeface_->hb_font(), glyph, outline_funcs(), &sink);
    return !out->empty();
}

FontMetrics Font::metrics() const {
    FontMetrics m;
    if (!typeface_) return m;
    hb_font_t* f = typeface_->hb_font();
    const float s = scale();
    hb_position_t v = 0;
    hb_ot_metrics_get_position_with_fallback(f, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &v);
    m.ascent = -float(v) * s;
    hb_ot_metrics_get_position_with_fallback(f, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &v);
    m.descent = -float(v) * s;
    hb_ot_metrics_get_position_with_fallback(f, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &v);
    m.leading = float(v) * s;
    hb_ot_metrics_get_position_with_fallback(f, HB_OT_METRICS_TAG_CAP_HEIGHT, &v);
    m.cap_height = float(v) * s;
    hb_ot_metrics_get_position_with_fallback(f, HB_OT_METRICS_TAG_X_HEIGHT, &v);
    m.x_height = float(v) * s;
    struct {
        hb_ot_metrics_tag_t tag;
        float* out;
        unsigned flag;
    } lines[] = {{HB_OT_METRICS_TAG_UNDERLINE_SIZE, &m.underline_thickness, 1},
                 {HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &m.underline_position, 2},
                 {HB_OT_METRICS_TAG_STRIKEOUT_SIZE, &m.strikeout_thickness, 4},
                 {HB_OT_METRICS_TAG_STRIKEOUT_OFFSET, &m.strikeout_position, 8}};
    for (auto& line : lines) {
        if (!hb_ot_metrics_get_position(f, line.tag, &v)) continue;
        const bool size = line.flag == 1 || line.flag == 4;
        // Thicknesses are lengths; offsets are y up in the font and y down here.
        *line.out = (size ? float(v) : -float(v)) * s;
        if (!size || *line.out >= 0) m.decoration_flags |= line.flag;
    }
    return m;
}

}  // namespace gfx
