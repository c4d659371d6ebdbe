// Text faces open only real font files, and shaped text lands where its baseline says.

#include "gfx/text_draw.h"

#include <gtest/gtest.h>

#include "gfx/surface_canvas.h"
#include "tests/gfx/font_test_config.h"
#include "tests/support/temp_dir.h"

namespace gfx {
namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(TextDraw, OpensOnlyFontFiles) {
    qv::test::use_test_fontconfig();
    qv::test::TempDir dir;
    const std::string text_file = dir.file("not-a-font.ttf");
    ASSERT_TRUE(qv::test::write_file(text_file, "this is not a font"));
    const struct {
        std::string file;
        int index;
    } bad[] = {{"", 0}, {dir.file("missing.ttf"), 0}, {text_file, 0}, {dir.path(), 0},
               {kDejaVu, -1}};
    for (const auto& c : bad) EXPECT_EQ(TextFace::open(c.file, c.index), nullptr) << c.file;
    auto face = TextFace::open(kDejaVu, 0);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->units_per_em(), 2048);
}

TEST(TextDraw, DrawsAboveTheBaselineFromTheOrigin) {
    qv::test::use_test_fontconfig();
    auto face = TextFace::open(kDejaVu, 0);
    ASSERT_NE(face, nullptr);
    auto surface = Surface::create(60, 30);
    surface->clear(0xFFFFFFFF);
    Canvas canvas(*surface);
    canvas.draw_text("HH", 10, 20, *face, 12, 0xFF000000);
    auto inked = [&](int l, int t, int r, int b) {
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x)
                if (surface->pixel(x, y) != 0xFFFFFFFFu) return true;
        return false;
    };
    EXPECT_TRUE(inked(10, 10, 28, 20));   // cap height of 12 px text above y = 20
    EXPECT_FALSE(inked(0, 0, 10, 30));    // nothing left of the origin
    EXPECT_FALSE(inked(0, 21, 60, 30));   // nothing below the baseline
    EXPECT_FALSE(inked(30, 0, 60, 30));   // two glyphs end well before x = 30
}

}  // namespace
}  // namespace gfx
