#include "io/place/host_placed_graphics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "foundation/base64.h"
#include "gfx/image_encoder.h"
#include "tests/support/temp_dir.h"

namespace {

std::string png_bytes(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> px(std::size_t(w) * h * 4, 128), out;
    EXPECT_TRUE(gfx::encode_png(px.data(), w, h, &out));
    return {out.begin(), out.end()};
}

TEST(HostPlacedGraphics, RasterLinksWithinTheRenderSize) {
    qv::test::TempDir dir;
    const std::string pic = dir.file("pic a.png");
    std::ofstream(pic, std::ios::binary) << png_bytes(100, 50);
    qv::HostPlacedGraphics provider(20);
    EXPECT_EQ(provider.pixel_limit(), 20);
    EXPECT_EQ(qv::HostPlacedGraphics(0).pixel_limit(), qv::HostPlacedGraphics::kDefaultPixelLimit);
    EXPECT_EQ(qv::HostPlacedGraphics(9000).pixel_limit(), qv::HostPlacedGraphics::kDefaultPixelLimit);

    const std::string uri = "file://" + dir.path() + "/pic%20a.png";
    auto image = provider.raster_for_link(uri, 3.0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 20u);
    EXPECT_EQ(image->height, 10u);
    EXPECT_EQ(provider.raster_for_link(uri + "#page=1", 1.0), image);  // memoised by target
    EXPECT_FALSE(provider.link_missing(uri));
    EXPECT_EQ(provider.render_stamp(uri), "");
    EXPECT_EQ(provider.generation(), 0u);

    const std::string data = "data:image/png;base64," + qvwin::base64_encode(png_bytes(4, 4));
    auto preview = provider.raster_for_link(data, 1.0);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width, 4u);
    EXPECT_FALSE(provider.link_missing(data));
}

// Vector content is classed and reported missing; links to anything but a regular file are
// never read (a FIFO would block, /dev/zero would never end).
TEST(HostPlacedGraphics, VectorAndHostileLinks) {
    qv::test::TempDir dir;
    const std::string fifo = dir.file("pipe.png");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    qv::HostPlacedGraphics provider(256);
    for (const char* link : {"file:/a/b.pdf", "file:/a/b.AI", "/x/y.eps", "file:/s.svg#page=2",
                                    "data:image/svg+xml;base64,PHN2Zy8+"}) {
        EXPECT_EQ(provider.classify_link(link), 1) << link;
        EXPECT_EQ(provider.raster_for_link(link, 1.0), nullptr) << link;
        EXPECT_TRUE(provider.link_missing(link)) << link;
    }
    EXPECT_EQ(provider.classify_link("file:/a/b.png"), 0);
    for (const std::string& link : {"file:" + fifo, std::string("/dev/zero"), dir.path(),
                                   dir.file("absent.png"), std::string("relative.png")}) {
        EXPECT_EQ(provider.raster_for_link(link, 1.0), nullptr) << link;
        EXPECT_TRUE(provider.link_missing(link)) << link;
    }
    EXPECT_EQ(qv::decode_host_raster(nullptr, 0), nullptr);
}

}  // namespace
