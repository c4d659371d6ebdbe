// Glyph runs on the canvas: ink where the glyph positions say, the same pixels through a
// recorded picture and inside a layer, fill and stroke paints, rotation about a point, painted
// rectangles, the guards against bad coordinates, and Cairo's cluster mapping of runs.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/glyph_run_clusters.h"
#include "gfx/picture.h"
#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "gfx/text_blob.h"
#include "gfx/text_draw.h"
#include "gfx/typeface.h"

namespace {

const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// "HH" at size 20 with its baseline at y = 0, starting at x = 0 and 30.
std::shared_ptr<const gfx::TextBlob> two_aitches() {
    auto face = gfx::Typeface::make_from_file(kDejaVu, 0);
    if (!face) return nullptr;
    gfx::Font font(face, 20);
    gfx::TextBlobBuilder b;
    auto s = b.alloc_run_with_text(font, 2, 2);
    s.glyphs[0] = s.glyphs[1] = font.glyph_for('H');
    s.positions[0] = {0, 0};
    s.positions[1] = {30, 0};
    s.text[0] = s.text[1] = 'H';
    s.clusters[0] = 0;
    s.clusters[1] = 1;
    return b.make();
}

gfx::Paint paint(std::uint32_t argb, gfx::PaintStyle style = gfx::PaintStyle::fill) {
    gfx::Paint p;
    p.argb = argb;
    p.style = style;
    p.stroke_width = 1;
    return p;
}

int dark_pixels(const gfx::Surface& s, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += (s.pixel(x, y) & 0xFF) < 0x80;
    return n;
}

bool same_pixels(const gfx::Surface& a, const gfx::Surface& b) {
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

TEST(CanvasText, GlyphRunsInkWherePositionsSayDirectRecordedAndInLayers) {
    auto blob = two_aitches();
    ASSERT_NE(blob, nullptr);
    auto direct = gfx::Surface::create(80, 40);
    direct->clear(0xFFFFFFFF);
    {
        gfx::Canvas c(*direct);
        c.draw_text_blob(blob, 5.5, 30, paint(0xFF000000));
        EXPECT_TRUE(c.status_ok());
    }
    // An H of DejaVu Sans at 20 covers about x + 2 .. x + 13 and y - 15 .. y.
    EXPECT_GT(dark_pixels(*direct, 8, 16, 18, 29), 20);
    EXPECT_GT(dark_pixels(*direct, 38, 16, 48, 29), 20);
    EXPECT_EQ(dark_pixels(*direct, 0, 0, 80, 12), 0);
    EXPECT_EQ(dark_pixels(*direct, 21, 0, 35, 40), 0) << "nothing between the two glyphs";

    gfx::PictureRecorder rec;
    gfx::Canvas* r = rec.begin(gfx::Rect{-1e9, -1e9, 1e9, 1e9});
    r->draw_text_blob(blob, 5.5, 30, paint(0xFF000000));
    auto picture = rec.finish();
    ASSERT_EQ(picture->draw_count(), 1u);
    EXPECT_LE(picture->bounds().left, 8);
    EXPECT_GE(picture->bounds().right, 48);
    auto replayed = gfx::Surface::create(80, 40);
    replayed->clear(0xFFFFFFFF);
    {
        gfx::Canvas c(*replayed);
        c.draw_picture(*picture);
    }
    EXPECT_TRUE(same_pixels(*direct, *replayed));

    auto layered = gfx::Surface::create(80, 40);
    layered->clear(0xFFFFFFFF);
    {
        gfx::Canvas c(*layered);
        c.save_layer_alpha(1.0);
        c.draw_text_blob(blob, 5.5, 30, paint(0xFF000000));
        c.restore();
    }
    EXPECT_TRUE(same_pixels(*direct, *layered)) << "text inside a layer is not lost";
}

TEST(CanvasText, StrokeOutlinesTheGlyphsAndBadInputDrawsNothing) {
    auto blob = two_aitches();
    ASSERT_NE(blob, nullptr);
    auto filled = gfx::Surface::create(80, 40), stroked = gfx::Surface::create(80, 40);
    filled->clear(0xFFFFFFFF);
    stroked->clear(0xFFFFFFFF);
    {
        gfx::Canvas c(*filled);
        c.draw_text_blob(blob, 5, 30, paint(0xFF000000));
    }
    {
        gfx::Canvas c(*stroked);
        c.draw_text_blob(blob, 5, 30, paint(0xFF000000, gfx::PaintStyle::stroke));
    }
    EXPECT_GT(dark_pixels(*stroked, 0, 0, 80, 40), 0);
    EXPECT_FALSE(same_pixels(*filled, *stroked));

    auto s = gfx::Surface::create(40, 40);
    s->clear(0xFFFFFFFF);
    gfx::Canvas c(*s);
    c.draw_text_blob(blob, NAN, 30, paint(0xFF000000));
    c.draw_text_blob(blob, 1e12, 30, paint(0xFF000000));
    c.draw_text_blob(nullptr, 0, 0, paint(0xFF000000));
    c.save();
    c.scale(1e-300, 1e-300);
    c.draw_text_blob(blob, 0, 30, paint(0xFF000000));
    c.restore();
    EXPECT_TRUE(c.status_ok());
    EXPECT_EQ(dark_pixels(*s, 0, 0, 40, 40), 0);
}

TEST(CanvasText, RotationAboutAPointAndPaintedRectangles) {
    auto s = gfx::Surface::create(40, 40);
    s->clear(0xFFFFFFFF);
    gfx::Canvas c(*s);
    c.save();
    c.rotate(90, 20, 20);
    double x = 30, y = 20;
    c.matrix().map(x, y);
    EXPECT_NEAR(x, 20, 1e-9);
    EXPECT_NEAR(y, 30, 1e-9) << "positive degrees turn x towards y";
    // A rectangle right of the centre lands below it.
    gfx::Paint p = paint(0xFF000000);
    p.antialias = false;
    c.draw_rect(25, 18, 35, 22, p);
    c.draw_rect(5, 5, 5, 10, p);  // empty: nothing
    c.restore();
    EXPECT_EQ(c.save_count(), 0);
    EXPECT_EQ(s->pixel(20, 30) & 0xFF, 0u);
    EXPECT_EQ(s->pixel(30, 20) & 0xFF, 0xFFu);
}

TEST(CanvasText, CairoClustersCoverTextAndGlyphsExactly) {
    gfx::TextBlobRun run;
    run.glyphs = {1, 2, 3};
    run.text = "fix";
    run.clusters = {0, 0, 2};  // two glyphs for "fi", one for "x"
    std::vector<std::pair<int, int>> out;
    ASSERT_TRUE(gfx::run_clusters(run, &out));
    EXPECT_EQ(out, (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}}));
    run.clusters = {1, 1, 2};  // bytes before the first cluster join it
    ASSERT_TRUE(gfx::run_clusters(run, &out));
    EXPECT_EQ(out, (std::vector<std::pair<int, int>>{{2, 2}, {1, 1}}));
    run.clusters = {2, 0, 1};
    EXPECT_FALSE(gfx::run_clusters(run, &out)) << "right-to-left order";
    run.clusters = {0, 1, 3};
    EXPECT_FALSE(gfx::run_clusters(run, &out)) << "past the text";
    run.text = "\xc3\xa9x";
    run.clusters = {0, 1, 2};
    EXPECT_FALSE(gfx::run_clusters(run, &out)) << "inside a UTF-8 sequence";
    run.clusters = {0, 0};
    EXPECT_FALSE(gfx::run_clusters(run, &out)) << "one cluster per glyph";
    run.text = "a\xff";
    run.clusters = {0, 1, 1};
    EXPECT_FALSE(gfx::run_clusters(run, &out)) << "invalid UTF-8";
    run.text.clear();
    run.clusters = {0, 0, 0};
    EXPECT_FALSE(gfx::run_clusters(run, &out));
}

}  // namespace

namespace {

TEST(CanvasText, ChromeTextInsideALayerOrAPictureIsKept) {
    auto face = gfx::TextFace::open(kDejaVu, 0);
    ASSERT_NE(face, nullptr);
    auto layered = gfx::Surface::create(60, 30);
    layered->clear(0xFFFFFFFF);
    {
        gfx::Canvas c(*layered);
        c.save_layer_alpha(1.0);
        c.draw_text("HH", 10, 20, *face, 12, 0xFF000000);
        c.restore();
    }
    EXPECT_GT(dark_pixels(*layered, 10, 10, 28, 20), 10) << "drawn inside the layer";
    EXPECT_EQ(dark_pixels(*layered, 0, 21, 60, 30), 0);

    gfx::PictureRecorder rec;
    rec.begin(gfx::Rect{-1e9, -1e9, 1e9, 1e9})->draw_text("HH", 10, 20, *face, 12, 0xFF000000);
    auto picture = rec.finish();
    EXPECT_EQ(picture->draw_count(), 1u);
    EXPECT_LE(picture->bounds().left, 11);
    EXPECT_GE(picture->bounds().bottom, 19);
}

}  // namespace
