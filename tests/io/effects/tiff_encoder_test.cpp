#include "io/effects/tiff_encoder.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

std::uint32_t u32_at(const std::string& s, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(s[at + i]);
    return v;
}

// Finds an IFD entry's value field (or 0 when the tag is absent).
std::uint32_t tag_value(const std::string& file, std::uint16_t tag) {
    const std::uint32_t ifd = u32_at(file, 4);
    for (int i = 0; i < 15; ++i) {
        const std::size_t at = ifd + 2 + 12 * i;
        const std::uint16_t t = static_cast<std::uint8_t>(file[at]) |
                                (static_cast<std::uint8_t>(file[at + 1]) << 8);
        if (t == tag) {
            const std::uint16_t type = static_cast<std::uint8_t>(file[at + 2]);
            const std::uint32_t count = u32_at(file, at + 4);
            if (type == 3 && count == 1)
                return static_cast<std::uint8_t>(file[at + 8]) |
                       (static_cast<std::uint8_t>(file[at + 9]) << 8);
            return u32_at(file, at + 8);
        }
    }
    return 0;
}

TEST(LzwEncoder, ByteExactStrips) {
    struct Case {
        std::vector<std::uint8_t> input;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {{7}, {0x80, 0x01, 0xE0, 0x20}},
        {{}, {0x80, 0x40, 0x40}},
        {{255, 0, 0, 255}, {0x80, 0x3F, 0xC0, 0x00, 0x07, 0xFC, 0x04}},
    };
    for (const auto& c : cases) {
        std::string out;
        svgexport::LzwEncoder lzw(out);
        lzw.encode(c.input.data(), c.input.size());
        EXPECT_EQ(bytes_of(out), c.expected);
    }
}

TEST(TiffEncoder, OnePixelFileLayout) {
    const std::uint8_t px[4] = {255, 0, 0, 255};
    std::string file;
    ASSERT_TRUE(svgexport::encode_tiff(px, 1, 1, 4, 72, file, nullptr));
    ASSERT_EQ(file.size(), 226u);
    EXPECT_EQ(file.substr(0, 4), std::string("II\x2A\0", 4));
    EXPECT_EQ(u32_at(file, 4), 40u);
    EXPECT_EQ(bytes_of(file.substr(8, 8)),
              (std::vector<std::uint8_t>{0x80, 0x3F, 0xC0, 0x00, 0x07, 0xFC, 0x04, 0}));
    EXPECT_EQ(tag_value(file, 258), 16u);
    EXPECT_EQ(tag_value(file, 282), 24u);
    EXPECT_EQ(u32_at(file, 24), 72u);
    EXPECT_EQ(u32_at(file, 28), 1u);
    EXPECT_EQ(tag_value(file, 273), 8u);
    EXPECT_EQ(tag_value(file, 279), 7u);
    EXPECT_EQ(tag_value(file, 278), 1u);
}

TEST(TiffEncoder, StripsAndResolution) {
    struct Case {
        int width, height;
        std::uint32_t rows_per_strip;
    };
    for (const Case c : {Case{2048, 2, 1}, Case{1000, 3, 2}, Case{100, 30, 20}}) {
        std::vector<std::uint8_t> px(std::size_t(c.width) * c.height * 4, 9);
        std::string file;
        ASSERT_TRUE(svgexport::encode_tiff(px.data(), c.width, c.height, c.width * 4, 72, file,
                                           nullptr));
        EXPECT_EQ(tag_value(file, 278), c.rows_per_strip) << c.width;
    }
    struct Dpi {
        double dpi;
        std::uint32_t num, den;
    };
    const double inf = std::numeric_limits<double>::infinity();
    for (const Dpi d : {Dpi{300, 300, 1}, Dpi{72.5, 145, 2}, Dpi{0, 72, 1}, Dpi{-5, 72, 1},
                        Dpi{std::nan(""), 72, 1}, Dpi{inf, 72, 1}, Dpi{500000, 72, 1},
                        Dpi{400000, 400000, 1}}) {
        const std::uint8_t px[4] = {1, 2, 3, 4};
        std::string file;
        ASSERT_TRUE(svgexport::encode_tiff(px, 1, 1, 4, d.dpi, file, nullptr));
        const std::uint32_t r = tag_value(file, 282);
        EXPECT_EQ(u32_at(file, r), d.num) << d.dpi;
        EXPECT_EQ(u32_at(file, r + 4), d.den) << d.dpi;
    }
}

TEST(TiffEncoder, RefusalsLeaveOutputUntouched) {
    const std::uint8_t px[8] = {};
    struct Case {
        const std::uint8_t* pixels;
        int w, h;
        std::size_t stride;
        const char* message;
    };
    for (const Case c : {Case{nullptr, 1, 1, 4, "bad raster"}, Case{px, 0, 1, 4, "bad raster"},
                         Case{px, 1, -1, 4, "bad raster"}, Case{px, 2, 1, 7, "CGImageCreate"}}) {
        std::string out = "keep", error;
        EXPECT_FALSE(svgexport::encode_tiff(c.pixels, c.w, c.h, c.stride, 72, out, &error));
        EXPECT_EQ(out, "keep");
        EXPECT_EQ(error, c.message);
    }
}

// Noise defeats the dictionary, so strips pass the 4094-code restart; a padded stride and many
// strips must read back through libtiff with the same pixels and resolution.
TEST(TiffEncoder, RoundTripsThroughLibtiff) {
    const int w = 300, h = 57;
    const std::size_t stride = w * 4 + 12;
    std::vector<std::uint8_t> px(stride * h, 0xEE);
    std::uint32_t seed = 12345;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * 4; ++x) {
            seed = seed * 1103515245u + 12345u;
            px[y * stride + x] = static_cast<std::uint8_t>(seed >> 16);
        }
    std::string file;
    ASSERT_TRUE(svgexport::encode_tiff(px.data(), w, h, stride, 150, file, nullptr));
    qv::test::TempDir dir;
    const std::string path = dir.path() + "/page.tif";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    ASSERT_NE(tif, nullptr);
    std::uint32_t tw = 0, th = 0;
    float xres = 0;
    std::uint16_t extra_count = 0, *extra = nullptr;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &th);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres);
    TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra);
    EXPECT_EQ(tw, std::uint32_t(w));
    EXPECT_EQ(th, std::uint32_t(h));
    EXPECT_FLOAT_EQ(xres, 150.f);
    ASSERT_EQ(extra_count, 1);
    EXPECT_EQ(extra[0], EXTRASAMPLE_UNASSALPHA);
    EXPECT_GT(TIFFNumberOfStrips(tif), 2u);
    std::vector<std::uint8_t> row(TIFFScanlineSize(tif));
    for (int y = 0; y < h; ++y) {
        ASSERT_EQ(TIFFReadScanline(tif, row.data(), y, 0), 1);
        ASSERT_EQ(0, std::memcmp(row.data(), &px[y * stride], w * 4)) << "row " << y;
    }
    TIFFClose(tif);
}

}  // namespace
