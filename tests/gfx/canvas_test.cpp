// The canvas's guards and layers: singular matrices, hairlines, difference clips, the layer
// budget and huge coordinates, all leaving Cairo's state clean.
#include <gtest/gtest.h>

#include <cmath>

#include "gfx/picture.h"
#include "gfx/surface.h"
#include "gfx/surface_canvas.h"

namespace {

gfx::Path square(double x0, double y0, double x1, double y1) {
    gfx::Path p;
    p.move_to(x0, y0);
    p.line_to(x1, y0);
    p.line_to(x1, y1);
    p.line_to(x0, y1);
    p.close();
    return p;
}

gfx::Paint fill(std::uint32_t argb) {
    gfx::Paint p;
    p.argb = argb;
    p.antialias = false;
    return p;
}

struct Drawn {
    std::unique_ptr<gfx::Surface> surface = gfx::Surface::create(20, 20);
    bool ok = false;
};

template <typename F>
Drawn draw(F&& f) {
    Drawn d;
    d.surface->clear(0xFFFFFFFF);
    gfx::Canvas c(*d.surface);
    f(c);
    d.ok = c.status_ok() && c.save_count() == 0;
    return d;
}

TEST(Canvas, SingularMatrixDrawsNothingUntilItsRestore) {
    for (gfx::Matrix m : {gfx::Matrix{0, 0, 0, 0, 0, 0}, gfx::Matrix::scale(0, 1),
                          gfx::Matrix{1, 0, 0, 1, std::nan(""), 0}, gfx::Matrix::scale(1e300, 1e300)}) {
        auto d = draw([&](gfx::Canvas& c) {
            c.save();
            c.concat(m);
            if (m.a == 1e300) c.concat(gfx::Matrix::scale(1e300, 1e300));  // overflows to inf
            EXPECT_TRUE(c.drawing_suspended());
            c.draw_path(square(0, 0, 20, 20), fill(0xFFFF0000));
            c.save_layer_alpha(0.5);
            c.clip_path(square(0, 0, 1, 1), true);
            c.restore();
            c.restore();
            c.draw_path(square(5, 5, 10, 10), fill(0xFF0000FF));
        });
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.surface->pixel(2, 2), 0xFFFFFFFFu);
        EXPECT_EQ(d.surface->pixel(7, 7), 0xFF0000FFu);
    }
}

TEST(Canvas, HairlinesDifferenceClipsAndLayers) {
    // Width 0 is one device pixel at any scale.
    auto hair = draw([](gfx::Canvas& c) {
        c.scale(10, 10);
        gfx::Path line;
        line.move_to(0, 1.05);
        line.line_to(2, 1.05);
        gfx::Paint p = fill(0xFF000000);
        p.style = gfx::PaintStyle::stroke;
        p.stroke_width = 0;
        c.draw_path(line, p);
    });
    EXPECT_TRUE(hair.ok);
    EXPECT_EQ(hair.surface->pixel(5, 10), 0xFF000000u);
    EXPECT_EQ(hair.surface->pixel(5, 12), 0xFFFFFFFFu);
    // A difference clip keeps only what lies outside the path.
    auto outside = draw([](gfx::Canvas& c) {
        c.save();
        c.clip_out_path(square(5, 5, 15, 15), false);
        c.draw_path(square(0, 0, 20, 20), fill(0xFFFF0000));
        c.restore();
    });
    EXPECT_TRUE(outside.ok);
    EXPECT_EQ(outside.surface->pixel(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(outside.surface->pixel(2, 2), 0xFFFF0000u);
    // Past the layer budget content draws without its layer (here: without its opacity).
    for (std::uint64_t budget : {std::uint64_t{1} << 20, std::uint64_t{10}}) {
        auto layered = draw([&](gfx::Canvas& c) {
            c.set_layer_budget(budget);
            c.save_layer_alpha(0.5);
            c.draw_path(square(0, 0, 20, 20), fill(0xFF000000));
            c.restore();
        });
        EXPECT_TRUE(layered.ok);
        EXPECT_EQ(layered.surface->pixel(3, 3), budget > 10 ? 0xFF7F7F7Fu : 0xFF000000u);
    }
}

TEST(Canvas, HugeCoordinatesAreClippedBeforeCairo) {
    auto d = draw([](gfx::Canvas& c) {
        c.draw_path(square(-1e12, -1e12, 1e12, 10), fill(0xFF00FF00));
        gfx::Paint stroke = fill(0xFF0000FF);
        stroke.style = gfx::PaintStyle::stroke;
        stroke.stroke_width = 2;
        gfx::Path line;
        line.move_to(-1e15, 15);
        line.line_to(1e15, 15);
        c.draw_path(line, stroke);
    });
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.surface->pixel(10, 5), 0xFF00FF00u);
    EXPECT_EQ(d.surface->pixel(10, 15), 0xFF0000FFu);
    EXPECT_EQ(d.surface->pixel(10, 18), 0xFFFFFFFFu);
}

TEST(Picture, ReplaysUnderTheCanvasMatrixAndKeepsItsBounds) {
    gfx::PictureRecorder recorder;
    gfx::Canvas* rec = recorder.begin(gfx::Rect{-1e9, -1e9, 1e9, 1e9});
    rec->save();
    rec->translate(2, 2);
    rec->draw_path(square(0, 0, 4, 4), fill(0xFFFF0000));
    // Left open: finishing closes it.
    auto picture = recorder.finish();
    EXPECT_EQ(picture->draw_count(), 1u);
    EXPECT_DOUBLE_EQ(picture->bounds().left, 1);  // 2 less a pixel of antialiasing reach
    auto d = draw([&](gfx::Canvas& c) {
        c.scale(2, 2);
        c.draw_picture(*picture);
        c.draw_path(square(9, 9, 10, 10), fill(0xFF0000FF));  // the replay left no state behind
    });
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.surface->pixel(5, 5), 0xFFFF0000u);
    EXPECT_EQ(d.surface->pixel(13, 13), 0xFFFFFFFFu);
    EXPECT_EQ(d.surface->pixel(19, 19), 0xFF0000FFu);
}

}  // namespace
