// Decoders whose files can only be written through their libraries: GIF frames and
// transparency, lossless WebP, and CMYK/YCCK JPEGs turned into RGB.
#include "gfx/image_decoder.h"

#include <gif_lib.h>
#include <webp/encode.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include "tests/gfx/cmyk_profile_fixture.h"

namespace gfx {
namespace {

using Bytes = std::vector<std::uint8_t>;

int gif_append(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A 4 x 2 GIF with `frames` frames; frame 0 is red with pixel (0, 0) transparent.
Bytes gif_bytes(int frames) {
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, gif_append, &err);
    GifColorType colors[2] = {{255, 0, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, 4, 2, 1, 0, map);
    for (int f = 0; f < frames; ++f) {
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = 1;
        GifByteType ext[4];
        const size_t len = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
        EGifPutImageDesc(gif, 0, 0, 4, 2, false, nullptr);
        GifPixelType rows[2][4] = {{1, 0, 0, 0}, {0, 0, 0, 0}};
        for (auto& row : rows) EGifPutLine(gif, row, 4);
    }
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

RgbaImage decode_all(const Bytes& bytes) {
    RgbaImage img;
    std::unique_ptr<ImageDecoder> d = open_image_decoder(bytes.data(), bytes.size());
    EXPECT_TRUE(d);
    if (!d) return img;
    std::string error;
    EXPECT_TRUE(d->decode_rgba(0, 0, &img, &error)) << error;
    return img;
}

TEST(ImageDecoder, GifCountsFramesAndDecodesTheFirst) {
    const Bytes gif = gif_bytes(3);
    std::unique_ptr<ImageDecoder> d = open_image_decoder(gif.data(), gif.size());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->container(), ImageContainer::gif);
    EXPECT_EQ(d->frame_count(), 3u);
    EXPECT_TRUE(d->pixel_format().has_alpha);
    const RgbaImage img = decode_all(gif);
    ASSERT_EQ(img.width, 4u);
    EXPECT_EQ(img.pixels[3], 0);  // transparent index
    EXPECT_EQ((Bytes{img.pixels.begin() + 4, img.pixels.begin() + 8}), (Bytes{255, 0, 0, 255}));
    // A damaged tail after frame 0 ends the count; frame 0 still decodes.
    Bytes cut(gif.begin(), gif.end() - 20);
    d = open_image_decoder(cut.data(), cut.size());
    ASSERT_TRUE(d);
    EXPECT_GE(d->frame_count(), 1u);
}

TEST(ImageDecoder, WebpLosslessKeepsStraightAlpha) {
    const std::uint8_t rgba[] = {10, 20, 30, 128, 200, 100, 50, 255};
    std::uint8_t* encoded = nullptr;
    const size_t n = WebPEncodeLosslessRGBA(rgba, 2, 1, 8, &encoded);
    ASSERT_GT(n, 0u);
    const Bytes webp(encoded, encoded + n);
    WebPFree(encoded);
    std::unique_ptr<ImageDecoder> d = open_image_decoder(webp.data(), webp.size());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->container(), ImageContainer::webp);
    EXPECT_TRUE(d->pixel_format().has_alpha);
    const RgbaImage img = decode_all(webp);
    EXPECT_EQ(img.pixels, Bytes(rgba, rgba + 8));
    const Bytes cut(webp.begin(), webp.begin() + static_cast<long>(webp.size() / 2));
    d = open_image_decoder(cut.data(), cut.size());
    RgbaImage out;
    EXPECT_FALSE(d && d->decode_rgba(0, 0, &out, nullptr));
}

struct JpegJump {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

// An 8 x 8 JPEG of one CMYK colour, stored inverted as Adobe's encoder does, in `space`.
Bytes adobe_cmyk_jpeg(J_COLOR_SPACE space, const std::uint8_t ink[4], const Bytes& icc = {}) {
    jpeg_compress_struct c{};
    JpegJump err{};
    c.err = jpeg_std_error(&err.mgr);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = 8, c.image_height = 8, c.input_components = 4, c.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&c);
    jpeg_set_colorspace(&c, space);  // writes the Adobe marker
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    if (!icc.empty()) jpeg_write_icc_profile(&c, icc.data(), static_cast<unsigned>(icc.size()));
    std::uint8_t row[32];
    for (int x = 0; x < 8; ++x)
        for (int k = 0; k < 4; ++k) row[x * 4 + k] = static_cast<std::uint8_t>(255 - ink[k]);
    while (c.next_scanline < 8) {
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buf, buf + size);
    std::free(buf);
    return out;
}

TEST(ImageDecoder, CmykAndYcckJpegsBecomeRgb) {
    struct Case {
        const char* name;
        J_COLOR_SPACE space;
        std::uint8_t ink[4];
        std::uint8_t rgb[3];
        Bytes icc;
    } cases[] = {
        {"cmyk cyan", JCS_CMYK, {255, 0, 0, 0}, {0, 255, 255}, {}},
        {"cmyk half black", JCS_CMYK, {0, 0, 0, 128}, {127, 127, 127}, {}},
        {"ycck yellow", JCS_YCCK, {0, 0, 255, 0}, {255, 255, 0}, {}},
        {"cmyk cyan through its embedded profile", JCS_CMYK, {255, 0, 0, 0}, {0, 255, 0},
         test::green_cmyk_profile()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes jpeg = adobe_cmyk_jpeg(c.space, c.ink, c.icc);
        std::unique_ptr<ImageDecoder> d = open_image_decoder(jpeg.data(), jpeg.size());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->pixel_format().color_model, ImageColorModel::cmyk);
        const RgbaImage img = decode_all(jpeg);
        ASSERT_EQ(img.pixels.size(), 8u * 8 * 4);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(img.pixels[k], c.rgb[k], 4) << k;
        EXPECT_EQ(img.pixels[3], 255);
    }
}

TEST(ImageDecoder, TruncatedAndHugeGifAndWebpFailCleanly) {
    Bytes huge_gif = gif_bytes(1);
    huge_gif[6] = huge_gif[7] = huge_gif[8] = huge_gif[9] = 0xff;  // a 65535 x 65535 screen
    const Bytes gif = gif_bytes(1);
    const std::uint8_t rgba[16 * 16 * 4] = {};
    std::uint8_t* encoded = nullptr;
    const size_t n = WebPEncodeLosslessRGBA(rgba, 16, 16, 64, &encoded);
    const Bytes webp(encoded, encoded + n);
    WebPFree(encoded);
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"gif with a huge screen", huge_gif},
        {"gif cut in its image data", Bytes(gif.begin(), gif.begin() + 40)},
        {"webp cut in half", Bytes(webp.begin(), webp.begin() + static_cast<long>(n / 2))},
        {"webp header only", Bytes(webp.begin(), webp.begin() + 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<ImageDecoder> d = open_image_decoder(c.bytes.data(), c.bytes.size());
        RgbaImage out;
        std::string error;
        EXPECT_FALSE(d && d->decode_rgba(0, 0, &out, &error));
        if (d) {
            EXPECT_FALSE(error.empty());
        }
    }
}

// A 16 x 16 gray progressive JPEG that sends every AC coefficient in its own band, refined one
// bit at a time: `refinements` + 1 scans per coefficient.
Bytes many_scan_jpeg(int refinements) {
    jpeg_compress_struct c{};
    JpegJump err{};
    c.err = jpeg_std_error(&err.mgr);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = 16, c.image_height = 16, c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    std::vector<jpeg_scan_info> scans;
    scans.push_back({1, {0}, 0, 0, 0, 0});
    for (int k = 1; k < 64; ++k) {
        scans.push_back({1, {0}, k, k, 0, refinements});
        for (int ah = refinements; ah > 0; --ah) scans.push_back({1, {0}, k, k, ah, ah - 1});
    }
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());
    jpeg_start_compress(&c, TRUE);
    std::uint8_t row[16];
    while (c.next_scanline < 16) {
        for (int x = 0; x < 16; ++x) row[x] = static_cast<std::uint8_t>(x * 16 + c.next_scanline);
        JSAMPROW rows[1] = {row};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    Bytes out(buf, buf + size);
    std::free(buf);
    return out;
}

TEST(ImageDecoder, ProgressiveJpegsWithAbsurdScanCountsAreRefused) {
    struct Case {
        int refinements;
        bool decodes;
    } cases[] = {{3, true}, {9, false}};  // 253 scans, 631 scans
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refinements);
        const Bytes jpeg = many_scan_jpeg(c.refinements);
        std::unique_ptr<ImageDecoder> d = open_image_decoder(jpeg.data(), jpeg.size());
        ASSERT_TRUE(d);
        RgbaImage out;
        std::string error;
        EXPECT_EQ(d->decode_rgba(0, 0, &out, &error), c.decodes) << error;
    }
}

TEST(ImageDecoder, UnknownAndEmptyBytesOpenNothing) {
    const Bytes junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(open_image_decoder(junk.data(), junk.size()));
    EXPECT_FALSE(open_image_decoder(nullptr, 0));
    const Bytes gif_header = {'G', 'I', 'F', '8', '9', 'a', 0xff, 0xff, 0xff, 0xff};
    EXPECT_FALSE(open_image_decoder(gif_header.data(), gif_header.size()));
}

}  // namespace
}  // namespace gfx
