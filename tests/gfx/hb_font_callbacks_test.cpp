// HarfBuzz reading glyphs, advances and extents through our font: 16.16 values, whole units
// without subpixel positioning, and a batch lookup that stops at the first missing character.
#include "gfx/hb_font_callbacks.h"

#include <cmath>

#include <gtest/gtest.h>

#include "gfx/font.h"

namespace svgscene {
namespace {

const std::string kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(HbFontCallbacks, FixedPointRoundsAndClamps) {
    EXPECT_EQ(hb_fixed(10.4), 681574);
    EXPECT_EQ(hb_fixed(std::floor(10.4 + 0.5)), 655360);
    EXPECT_EQ(hb_fixed(-1.0), -65536);
    EXPECT_EQ(hb_fixed(1e12), INT32_MAX);
    EXPECT_EQ(hb_fixed(-1e12), INT32_MIN);
}

TEST(HbFontCallbacks, AnswerFromTheFontAtItsSize) {
    auto face = gfx::Typeface::make_from_file(kDejaVuSans, 0);
    ASSERT_TRUE(face);
    gfx::Font font(face, 13.7f);
    hb_codepoint_t a = 0;
    EXPECT_TRUE(hb_nominal_glyph(nullptr, &font, 'a', &a, nullptr));
    EXPECT_EQ(a, font.glyph_for('a'));
    hb_codepoint_t none = 99;
    EXPECT_FALSE(hb_nominal_glyph(nullptr, &font, 0x3042, &none, nullptr));
    EXPECT_EQ(none, 0u);
    EXPECT_TRUE(hb_variation_glyph(nullptr, &font, 'a', 0xFE0F, &none, nullptr));

    const hb_codepoint_t text[] = {'a', 'b', 0x3042, 'c'};
    hb_codepoint_t glyphs[4] = {};
    EXPECT_EQ(hb_nominal_glyphs(nullptr, &font, 4, text, sizeof(hb_codepoint_t), glyphs,
                                sizeof(hb_codepoint_t), nullptr),
              2u);

    const double w = font.width(std::uint16_t(a));
    ASSERT_NE(w, std::floor(w));
    font.set_subpixel(true);
    EXPECT_EQ(hb_glyph_h_advance(nullptr, &font, a, nullptr), hb_fixed(w));
    font.set_subpixel(false);
    EXPECT_EQ(hb_glyph_h_advance(nullptr, &font, a, nullptr), hb_fixed(std::floor(w + 0.5)));
    hb_position_t both[2] = {};
    const hb_codepoint_t pair[2] = {a, a};
    hb_glyph_h_advances(nullptr, &font, 2, pair, sizeof(hb_codepoint_t), both,
                        sizeof(hb_position_t), nullptr);
    EXPECT_EQ(both[1], hb_fixed(std::floor(w + 0.5)));

    const gfx::GlyphBounds b = font.bounds(std::uint16_t(a));
    hb_glyph_extents_t e{};
    EXPECT_TRUE(hb_glyph_extents(nullptr, &font, a, &e, nullptr));
    EXPECT_EQ(e.x_bearing, hb_fixed(std::floor(b.left)));
    EXPECT_EQ(e.y_bearing, hb_fixed(-std::floor(b.top)));
    EXPECT_EQ(e.width, hb_fixed(std::ceil(b.right) - std::floor(b.left)));
    EXPECT_EQ(e.height, hb_fixed(-(std::ceil(b.bottom) - std::floor(b.top))));
}

TEST(HbFontCallbacks, ShapingThroughThemMeasuresLikeTheFont) {
    auto face = gfx::Typeface::make_from_file(kDejaVuSans, 0);
    ASSERT_TRUE(face);
    gfx::Font font(face, 16.5f);
    font.set_subpixel(true);
    hb_face_t* hb_face = hb_face_for_typeface(*face);
    hb_font_t* hb_font = hb_font_over_font(hb_face, &font);
    hb_buffer_t* buf = hb_buffer_create();
    hb_buffer_add_utf8(buf, "xyz", 3, 0, 3);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(hb_font, buf, nullptr, 0);
    unsigned n = 0;
    hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
    ASSERT_EQ(n, 3u);
    double total = 0;
    for (unsigned i = 0; i < n; ++i) total += pos[i].x_advance / 65536.0;
    const double expected = font.width(font.glyph_for('x')) + font.width(font.glyph_for('y')) +
                            font.width(font.glyph_for('z'));
    EXPECT_NEAR(total, expected, 1e-3);
    hb_buffer_destroy(buf);
    hb_font_destroy(hb_font);
    hb_face_destroy(hb_face);

    std::unique_ptr<hb_blob_t, void (*)(hb_blob_t*)> head(
        hb_table_for_typeface(nullptr, HB_TAG('h', 'e', 'a', 'd'), face.get()), hb_blob_destroy);
    ASSERT_TRUE(head);
    EXPECT_EQ(hb_blob_get_length(head.get()), 54u);
    EXPECT_EQ(hb_table_for_typeface(nullptr, HB_TAG('Z', 'Z', 'Z', 'Z'), face.get()), nullptr);
}

}  // namespace
}  // namespace svgscene
