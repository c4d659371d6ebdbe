// Raster surfaces: premultiplied pixels and PNG encoding that round-trips unpremultiplied.

#include "gfx/surface.h"

#include <gtest/gtest.h>

#include <png.h>

#include "gfx/surface_canvas.h"

namespace gfx {
namespace {

TEST(Surface, RefusesUnusableSizes) {
    const int sizes[][2] = {{0, 10}, {10, -1}, {32768, 1}, {1, 40000}};
    for (const auto& s : sizes) EXPECT_EQ(Surface::create(s[0], s[1]), nullptr) << s[0];
    EXPECT_NE(Surface::create(32767, 1), nullptr);
}

TEST(Surface, PngRoundTripsUnpremultipliedRgba) {
    auto surface = Surface::create(3, 2);
    ASSERT_NE(surface, nullptr);
    surface->clear(0x00000000);
    Canvas canvas(*surface);
    canvas.fill_rect(0, 0, 1, 1, 0x80FF0000);  // half-transparent red over nothing
    canvas.fill_rect(2, 1, 3, 2, 0xFF0000FF);
    EXPECT_EQ(surface->pixel(0, 0), 0x80800000u);  // premultiplied in memory
    EXPECT_EQ(surface->pixel(5, 5), 0u);

    auto png = surface->encode_png();
    ASSERT_TRUE(png.has_value());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png->data(), png->size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    ASSERT_EQ(image.width, 3u);
    ASSERT_EQ(image.height, 2u);
    const unsigned char* first = &rgba[0];
    EXPECT_EQ(first[0], 255);
    EXPECT_EQ(first[1], 0);
    EXPECT_EQ(first[3], 128);
    const unsigned char* blue = &rgba[(1 * 3 + 2) * 4];
    EXPECT_EQ(blue[2], 255);
    EXPECT_EQ(blue[3], 255);
    EXPECT_EQ(rgba[(0 * 3 + 1) * 4 + 3], 0);  // untouched: transparent
}

}  // namespace
}  // namespace gfx
