#include "io/effects/pixel_density.h"

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gfx/image_encoder.h"

namespace {

std::string encoded(bool jpeg) {
    std::vector<std::uint8_t> px(8 * 6 * 4, 200), out;
    const bool ok = jpeg ? gfx::encode_jpeg(px.data(), 8, 6, 90, &out)
                         : gfx::encode_png(px.data(), 8, 6, &out);
    EXPECT_TRUE(ok);
    return {out.begin(), out.end()};
}

struct JfifDensity {
    int unit = -1, x = -1, y = -1;
};

JfifDensity read_jfif(const std::string& bytes) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    JfifDensity d{cinfo.density_unit, cinfo.X_density, cinfo.Y_density};
    jpeg_destroy_decompress(&cinfo);
    return d;
}

struct Reader {
    const std::string* bytes;
    std::size_t at = 0;
};

// pHYs as libpng reads it, and the number of pHYs chunks in the file.
struct PngDensity {
    png_uint_32 x = 0, y = 0;
    int unit = -1;
    int chunks = 0;
};

PngDensity read_png(const std::string& bytes) {
    PngDensity d;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader r{&bytes};
    png_set_read_fn(png, &r, [](png_structp p, png_bytep out, png_size_t n) {
        auto* rd = static_cast<Reader*>(png_get_io_ptr(p));
        if (rd->at + n > rd->bytes->size()) png_error(p, "short");
        std::memcpy(out, rd->bytes->data() + rd->at, n);
        rd->at += n;
    });
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_read_info(png, info);
        png_get_pHYs(png, info, &d.x, &d.y, &d.unit);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    for (std::size_t at = bytes.find("pHYs"); at != std::string::npos;
         at = bytes.find("pHYs", at + 1))
        ++d.chunks;
    return d;
}

TEST(JfifDensity, StampsRoundedClampedDensity) {
    struct Case {
        double dpi;
        int expected;
    };
    for (const Case c : {Case{300, 300}, Case{150, 150}, Case{0.4, 1}, Case{100000, 65535},
                         Case{72.5, 73}}) {
        std::string jpeg = encoded(true);
        ASSERT_TRUE(svgexport::set_jfif_density(jpeg, c.dpi)) << c.dpi;
        const JfifDensity d = read_jfif(jpeg);
        EXPECT_EQ(d.unit, 1);
        EXPECT_EQ(d.x, c.expected) << c.dpi;
        EXPECT_EQ(d.y, c.expected) << c.dpi;
    }
    std::string jpeg = encoded(true);
    const std::string before = jpeg;
    EXPECT_TRUE(svgexport::set_jfif_density(jpeg, 0));
    EXPECT_EQ(jpeg, before);
}

TEST(JfifDensity, FindsJfifAfterExifAndRefusesWithout) {
    const std::string jpeg = encoded(true);
    // An APP1 segment ahead of the JFIF APP0.
    const std::string app1 = std::string("\xFF\xE1\x00\x08" "Exif\0\0", 10);
    std::string with_exif = jpeg.substr(0, 2) + app1 + jpeg.substr(2);
    ASSERT_TRUE(svgexport::set_jfif_density(with_exif, 300));
    EXPECT_EQ(static_cast<std::uint8_t>(with_exif[2 + 10 + 11]), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(with_exif[2 + 10 + 12]), 300 >> 8);
    EXPECT_EQ(static_cast<std::uint8_t>(with_exif[2 + 10 + 13]), 300 & 0xFF);

    // The APP0 renamed to APP2: no JFIF before the scan.
    std::string without = jpeg;
    without[3] = '\xE2';
    const std::string kept = without;
    EXPECT_FALSE(svgexport::set_jfif_density(without, 300));
    EXPECT_EQ(without, kept);
    std::string short_data = jpeg.substr(0, 19);
    EXPECT_FALSE(svgexport::set_jfif_density(short_data, 300));
}

TEST(PngDensity, WritesOnePhysAfterIhdr) {
    struct Case {
        double dpi;
        png_uint_32 ppm;
    };
    for (const Case c : {Case{72, 2835}, Case{300, 11811}, Case{150, 5906}}) {
        std::string png = encoded(false);
        ASSERT_TRUE(svgexport::set_png_density(png, c.dpi));
        ASSERT_TRUE(svgexport::set_png_density(png, c.dpi));  // a second stamp replaces the first
        const PngDensity d = read_png(png);
        EXPECT_EQ(d.x, c.ppm);
        EXPECT_EQ(d.y, c.ppm);
        EXPECT_EQ(d.unit, PNG_RESOLUTION_METER);
        EXPECT_EQ(d.chunks, 1);
        EXPECT_EQ(png.compare(33 + 4, 4, "pHYs"), 0);
    }
    std::string png = encoded(false);
    const std::string before = png;
    EXPECT_TRUE(svgexport::set_png_density(png, 0));
    EXPECT_EQ(png, before);
}

TEST(PngDensity, LeavesPhysAfterIdatAndRefusesWithoutIhdr) {
    std::string png = encoded(false);
    // A stray pHYs after IDAT (before IEND) is not the walk's business.
    const std::string late = std::string("\0\0\0\x09pHYs\0\0\0\x01\0\0\0\x01\0\0\0\0\0", 21);
    png.insert(png.size() - 12, late);
    ASSERT_TRUE(svgexport::set_png_density(png, 300));
    EXPECT_EQ(read_png(png).chunks, 2);
    EXPECT_EQ(png.compare(33 + 4, 4, "pHYs"), 0);

    std::string bad = encoded(false);
    bad[12] = 'X';
    const std::string kept = bad;
    EXPECT_FALSE(svgexport::set_png_density(bad, 300));
    EXPECT_EQ(bad, kept);
}

}  // namespace
