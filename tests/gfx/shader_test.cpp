// Shaders and image drawing on the canvas: the same drawing direct, recorded and replayed, and
// inside a deferred layer gives the same pixels; a shader under a paint alpha fades as a whole;
// the source rectangle never bleeds past the destination.
#include <gtest/gtest.h>

#include "gfx/image_make.h"
#include "gfx/picture.h"
#include "gfx/shader.h"
#include "gfx/surface.h"
#include "gfx/surface_canvas.h"

namespace {

std::shared_ptr<const gfx::Image> two_colours() {
    auto image = std::make_shared<gfx::Image>();
    image->width = 2;
    image->height = 1;
    image->pixels = {0xFFFF0000u, 0xFF0000FFu};
    return image;
}

gfx::Path square(double s) {
    gfx::Path p;
    p.move_to(0, 0);
    p.line_to(s, 0);
    p.line_to(s, s);
    p.line_to(0, s);
    p.close();
    return p;
}

void draw(gfx::Canvas& c) {
    gfx::GradientStops stops{{0, 1}, {0xFF000000u, 0xFFFFFFFFu}};
    gfx::Paint paint;
    paint.shader = gfx::make_linear_gradient(0, 0, 32, 0, stops, gfx::TileMode::clamp, gfx::Matrix{});
    c.draw_path(square(32), paint);
    paint.shader = gfx::make_sweep_gradient(16, 48, 0, 360, stops, gfx::TileMode::clamp, gfx::Matrix{});
    c.save();
    c.translate(0, 32);
    c.draw_path(square(32), paint);
    c.restore();
    // The right column of the image must not bleed into the left half of the destination.
    c.draw_image(two_colours(), gfx::Rect{0, 0, 1, 1}, gfx::Rect{40, 0, 64, 24}, gfx::Sampling::linear, 1);
    c.draw_image(two_colours(), gfx::Rect{0, 0, 2, 1}, gfx::Rect{40, 30, 64, 40}, gfx::Sampling::nearest, 0.5);
}

TEST(Shader, DirectRecordedAndLayeredDrawingAgree) {
    auto direct = gfx::Surface::create(64, 64);
    direct->clear(0xFFFFFFFF);
    {
        gfx::Canvas c(*direct);
        draw(c);
    }
    gfx::PictureRecorder recorder;
    draw(*recorder.begin(gfx::Rect{0, 0, 64, 64}));
    auto picture = recorder.finish();
    EXPECT_EQ(picture->draw_count(), 4u);
    auto replayed = gfx::Surface::create(64, 64);
    replayed->clear(0xFFFFFFFF);
    auto layered = gfx::Surface::create(64, 64);
    layered->clear(0xFFFFFFFF);
    {
        gfx::Canvas c(*replayed);
        c.draw_picture(*picture);
        gfx::Canvas l(*layered);
        l.save_layer_alpha(1.0);
        draw(l);
        l.restore();
    }
    for (int y = 0; y < 64; y += 3) {
        for (int x = 0; x < 64; x += 3) {
            EXPECT_EQ(direct->pixel(x, y), replayed->pixel(x, y)) << x << "," << y;
            EXPECT_EQ(direct->pixel(x, y), layered->pixel(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(direct->pixel(63, 10), 0xFFFF0000u);  // padded, not blended with blue
    EXPECT_EQ(direct->pixel(45, 35), 0xFFFF7F7Fu);  // half-opaque red over white
    EXPECT_EQ(direct->pixel(60, 35), 0xFF7F7FFFu);
    EXPECT_EQ(direct->pixel(1, 10) & 0xFF, 12u);    // 1.5 / 32 of the way to white
    EXPECT_EQ(gfx::sweep_colour_at(*gfx::make_sweep_gradient(0, 0, 0, 360, {{0, 1}, {0xFF000000u, 0xFFFFFFFFu}},
                                                             gfx::TileMode::clamp, gfx::Matrix{}),
                                   0, 1),
              0xFF404040u);  // a quarter turn
}

TEST(Shader, ShaderUnderPaintAlphaAndRefusedShaders) {
    auto s = gfx::Surface::create(8, 8);
    s->clear(0xFFFFFFFF);
    gfx::Canvas c(*s);
    gfx::Paint paint;
    paint.shader = gfx::make_image_shader(two_colours(), gfx::TileMode::repeat, gfx::Sampling::nearest,
                                          gfx::Matrix::scale(4, 8));
    paint.set_alpha(0.5);
    c.draw_path(square(8), paint);
    EXPECT_EQ(s->pixel(1, 1), 0xFFFF7F7Fu);
    EXPECT_EQ(s->pixel(6, 1), 0xFF7F7FFFu);
    gfx::GradientStops one{{0}, {0xFF000000u}};
    EXPECT_FALSE(gfx::make_linear_gradient(0, 0, 1, 0, one, gfx::TileMode::clamp, gfx::Matrix{}));
    gfx::GradientStops two{{0, 1}, {0xFF000000u, 0xFF000000u}};
    EXPECT_FALSE(gfx::make_linear_gradient(0, 0, 1, 0, two, gfx::TileMode::clamp, gfx::Matrix::scale(0, 1)));
    EXPECT_FALSE(gfx::make_two_point_conical(0, 0, 0, 1, 1, 0, two, gfx::TileMode::clamp, gfx::Matrix{}));
    EXPECT_FALSE(gfx::make_picture_shader(nullptr, gfx::Rect{0, 0, 1, 1}, gfx::Matrix{}));
}

}  // namespace
