// Image decoding and encoding: EXIF orientation by pixels, down-scaling, the pixel limit,
// truncated and hostile headers, and the encoder's checks.
#include "foundation/image_codec.h"

#include <gtest/gtest.h>

#include "foundation/image_facts.h"
#include "gfx/image_encoder.h"
#include "tests/foundation/image_fixtures.h"

namespace qv {
namespace {

using test::ByteVec;
using test::Rgba;
using test::kBlue;
using test::kGreen;
using test::kRed;
using test::kWhite;

ByteVec encode(const ovraqv::DecodedImage& img, const char* type) {
    ByteVec out;
    EXPECT_TRUE(encode_image(&img, type, 0.95, &out));
    return out;
}

ovraqv::DecodedImage decode(const ByteVec& bytes, int max_side = 0) {
    ovraqv::DecodedImage out;
    EXPECT_TRUE(decode_image(bytes.data(), bytes.size(), max_side, &out));
    return out;
}

// How a camera stores the upright picture (60 x 40: red, green / blue, white) for each EXIF
// orientation, described independently of the decoder: the stored quadrants and whether the
// stored picture is 40 x 60.
struct Stored {
    int orientation;
    Rgba tl, tr, bl, br;
    bool swapped;
} const kStored[] = {
    {1, kRed, kGreen, kBlue, kWhite, false},  {2, kGreen, kRed, kWhite, kBlue, false},
    {3, kWhite, kBlue, kGreen, kRed, false},  {4, kBlue, kWhite, kRed, kGreen, false},
    {5, kRed, kBlue, kGreen, kWhite, true},   {6, kGreen, kWhite, kRed, kBlue, true},
    {7, kWhite, kGreen, kBlue, kRed, true},   {8, kBlue, kRed, kWhite, kGreen, true},
};

void expect_upright(const ovraqv::DecodedImage& img, int tolerance) {
    ASSERT_EQ(img.width, 60);
    ASSERT_EQ(img.height, 40);
    EXPECT_TRUE(test::near(test::pixel(img, 10, 10), kRed, tolerance));
    EXPECT_TRUE(test::near(test::pixel(img, 50, 10), kGreen, tolerance));
    EXPECT_TRUE(test::near(test::pixel(img, 10, 30), kBlue, tolerance));
    EXPECT_TRUE(test::near(test::pixel(img, 50, 30), kWhite, tolerance));
}

TEST(ImageDecode, ExifOrientationTurnsJpegAndTiffUpright) {
    for (const Stored& s : kStored) {
        SCOPED_TRACE(s.orientation);
        const auto stored = test::quadrants(s.swapped ? 40 : 60, s.swapped ? 60 : 40, s.tl, s.tr,
                                            s.bl, s.br);
        const ByteVec jpeg = test::jpeg_with_segment(encode(stored, "image/jpeg"), 0xe1,
                                                     test::exif_payload(s.orientation));
        expect_upright(decode(jpeg), 40);
        expect_upright(decode(test::tiff_bytes(stored, s.orientation)), 0);
    }
}

TEST(ImageDecode, OrientationOutsideOneToEightIsIgnored) {
    const auto img = test::quadrants(60, 40, kRed, kGreen, kBlue, kWhite);
    for (int v : {0, 9, 300}) {
        SCOPED_TRACE(v);
        expect_upright(decode(test::tiff_bytes(img, v)), 0);
    }
}

TEST(ImageDecode, MaxSideBoundsTheUprightResult) {
    const auto wide = test::quadrants(2000, 1500, kRed, kGreen, kBlue, kWhite);
    const ByteVec jpeg = encode(wide, "image/jpeg");
    const ByteVec jpeg6 = test::jpeg_with_segment(jpeg, 0xe1, test::exif_payload(6));
    const ByteVec png_tall = encode(test::quadrants(1, 5000, kRed, kRed, kBlue, kBlue), "image/png");
    struct Case {
        const char* name;
        const ByteVec* bytes;
        int max_side, width, height;
    } cases[] = {
        {"jpeg scaled in the DCT", &jpeg, 500, 500, 375},
        {"jpeg turned after scaling", &jpeg6, 500, 375, 500},
        {"narrow side stays at least 1", &png_tall, 100, 1, 100},
        {"no limit", &jpeg, 0, 2000, 1500},
        {"negative is no limit", &jpeg, -5, 2000, 1500},
        {"equal to the longer side", &jpeg, 2000, 2000, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ovraqv::DecodedImage img = decode(*c.bytes, c.max_side);
        EXPECT_EQ(img.width, c.width);
        EXPECT_EQ(img.height, c.height);
        EXPECT_EQ(img.pixels.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    }
    const ovraqv::DecodedImage small = decode(jpeg, 500);
    EXPECT_TRUE(test::near(test::pixel(small, 100, 80), kRed, 30));
    EXPECT_TRUE(test::near(test::pixel(small, 400, 300), kWhite, 30));
}

TEST(ImageDecode, EveryFormatDecodesItsPixels) {
    const auto img = test::quadrants(6, 4, kRed, kGreen, kBlue, kWhite);
    ovraqv::DecodedImage translucent = img;
    translucent.pixels[3] = 128;  // top-left pixel half transparent
    struct Case {
        const char* name;
        ByteVec bytes;
        bool alpha;
    } cases[] = {
        {"png", encode(translucent, "image/png"), true},
        {"bmp", test::bmp_bytes(img, 0, 0), false},
        {"tiff", test::tiff_bytes(translucent), true},
        {"psd", test::psd_bytes(translucent, 3, 4), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ovraqv::DecodedImage out = decode(c.bytes);
        EXPECT_EQ(out.has_alpha, c.alpha);
        EXPECT_EQ(out.dpi_x, 72.0);
        ASSERT_EQ(out.width, 6);
        ASSERT_EQ(out.height, 4);
        EXPECT_EQ(test::pixel(out, 5, 3), kWhite);
        EXPECT_EQ(test::pixel(out, 4, 0), kGreen);
        EXPECT_EQ(test::pixel(out, 0, 0).a, c.alpha ? 128 : 255);
        if (c.alpha) {
            EXPECT_EQ(test::pixel(out, 0, 0).r, 255);  // straight, not premultiplied
        }
    }
}

TEST(ImageDecode, BmpLayouts) {
    using test::put32le;
    ByteVec two_colours;  // colour table: red, blue (stored B, G, R, 0)
    for (std::uint32_t c : {0x00ff0000u, 0x000000ffu}) put32le(two_colours, c);
    ByteVec black_white;
    for (std::uint32_t c : {0x00000000u, 0x00ffffffu}) put32le(black_white, c);
    ByteVec v5_masks;  // after the first 40 bytes of a v5 header: the masks R, G, B, A
    for (std::uint32_t m : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u})
        put32le(v5_masks, m);
    ByteVec masks565;
    for (std::uint32_t m : {0xf800u, 0x07e0u, 0x001fu}) put32le(masks565, m);
    const Rgba translucent{10, 20, 30, 128};
    struct Case {
        const char* name;
        ByteVec bytes;
        int width, height;
        std::vector<Rgba> pixels;  // row by row, top first
        bool alpha;
    } cases[] = {
        {"8-bit colour table, top-down",
         test::bmp_raw(2, -2, 8, 0, 40, {}, two_colours, {0, 1, 0, 0, 1, 0, 0, 0}), 2, 2,
         {kRed, kBlue, kBlue, kRed}, false},
        {"1-bit, bottom-up", test::bmp_raw(3, 1, 1, 0, 40, {}, black_white, {0xa0, 0, 0, 0}), 3, 1,
         {kWhite, Rgba{0, 0, 0, 255}, kWhite}, false},
        {"32-bit v5 with an alpha mask", test::bmp_raw(1, 1, 32, 3, 124, v5_masks, {}, {30, 20, 10, 128}),
         1, 1, {translucent}, true},
        {"16-bit 5-6-5 masks", test::bmp_raw(2, 1, 16, 3, 40, {}, masks565, {0x00, 0xf8, 0x1f, 0x00}),
         2, 1, {kRed, kBlue}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ovraqv::DecodedImage out = decode(c.bytes);
        ASSERT_EQ(out.width, c.width);
        ASSERT_EQ(out.height, c.height);
        EXPECT_EQ(out.has_alpha, c.alpha);
        for (int i = 0; i < c.width * c.height; ++i)
            EXPECT_EQ(test::pixel(out, i % c.width, i / c.width), c.pixels[i]) << i;
    }
    // Run-length compressed bitmaps are not read: a clean failure.
    const ByteVec rle = test::bmp_raw(2, 2, 8, 1, 40, {}, two_colours, {2, 0, 0, 1});
    ovraqv::DecodedImage out;
    EXPECT_FALSE(decode_image(rle.data(), rle.size(), 0, &out));
}

TEST(ImageDecode, PhotoshopCompositesAndCmykTiff) {
    const auto img = test::quadrants(9, 5, kRed, kGreen, kBlue, kWhite);
    const auto picture = decode(test::psd_bytes(img, 3, 3, 0, 0, 0, /*rle=*/true));
    EXPECT_EQ(picture.pixels, img.pixels);
    // Gray and RGB would look alike here; a one-channel gray file keeps channel 0 everywhere.
    const auto gray = decode(test::psd_bytes(img, 1, 1));
    EXPECT_EQ(test::pixel(gray, 8, 4), kWhite);
    EXPECT_EQ(test::pixel(gray, 0, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(test::pixel(gray, 0, 4), (Rgba{0, 0, 0, 255}));

    // Four CMYK quadrants: cyan, magenta / yellow, black.
    const auto cmyk = test::quadrants(8, 6, Rgba{255, 0, 0, 0}, Rgba{0, 255, 0, 0},
                                      Rgba{0, 0, 255, 0}, Rgba{0, 0, 0, 255});
    const auto rgb = decode(test::tiff_bytes(cmyk, 0, 0, 0, 0, 1, /*cmyk=*/true));
    EXPECT_EQ(test::pixel(rgb, 0, 0), (Rgba{0, 255, 255, 255}));
    EXPECT_EQ(test::pixel(rgb, 7, 0), (Rgba{255, 0, 255, 255}));
    EXPECT_EQ(test::pixel(rgb, 0, 5), (Rgba{255, 255, 0, 255}));
    EXPECT_EQ(test::pixel(rgb, 7, 5), (Rgba{0, 0, 0, 255}));
}

// Valid files of every format this program decodes.
std::vector<std::pair<const char*, ByteVec>> sample_files() {
    const auto img = test::quadrants(16, 12, kRed, kGreen, kBlue, kWhite);
    return {{"png", encode(img, "image/png")},
            {"jpeg", test::jpeg_with_segment(encode(img, "image/jpeg"), 0xe1,
                                             test::exif_payload(6, 300, 2))},
            {"bmp", test::bmp_bytes(img, 2835, 2835)},
            {"tiff", test::tiff_bytes(img, 3, 300, 300, 2, 2)},
            {"psd", test::psd_bytes(img, 3, 3, 300u << 16)}};
}

TEST(ImageDecode, TruncatedFilesFailCleanly) {
    for (const auto& [name, bytes] : sample_files()) {
        for (std::size_t keep : {std::size_t{1}, std::size_t{8}, std::size_t{30}, bytes.size() / 2,
                                 bytes.size() - 1}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
            const ByteVec cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
            ovraqv::DecodedImage out;
            out.width = 99;
            const bool ok = decode_image(cut.data(), cut.size(), 0, &out);
            // Missing only the last byte may leave all of frame 0 intact (an end marker, a
            // checksum, a later page); anything shorter has lost pixels and must fail.
            if (keep < bytes.size() - 1) {
                EXPECT_FALSE(ok);
                EXPECT_EQ(out.width, 0);
                EXPECT_TRUE(out.pixels.empty());
            }
            ovraqv::ImageInfo info;
            (void)image_info_from_bytes(cut.data(), cut.size(), &info);
        }
    }
}

TEST(ImageDecode, HeadersClaimingHugeSizesFailWithoutAllocating) {
    // Each header claims an image of billions of pixels with almost no data behind it.
    ByteVec png = encode(test::quadrants(2, 2, kRed, kRed, kRed, kRed), "image/png");
    png[16] = 0x00, png[17] = 0x01, png[18] = 0x86, png[19] = 0xa0;  // width 100000
    png[20] = 0x00, png[21] = 0x01, png[22] = 0x86, png[23] = 0xa0;  // height 100000
    png[29] = static_cast<std::uint8_t>(test::crc32_of(png.data() + 12, 17) >> 24);
    png[30] = static_cast<std::uint8_t>(test::crc32_of(png.data() + 12, 17) >> 16);
    png[31] = static_cast<std::uint8_t>(test::crc32_of(png.data() + 12, 17) >> 8);
    png[32] = static_cast<std::uint8_t>(test::crc32_of(png.data() + 12, 17));
    ByteVec bmp = test::bmp_bytes(test::quadrants(2, 2, kRed, kRed, kRed, kRed), 0, 0);
    bmp[18] = bmp[19] = 0xff, bmp[20] = 0x7f;  // width 8 million
    bmp[22] = bmp[23] = 0xff, bmp[24] = 0x7f;  // height 8 million
    ByteVec tiff = test::tiff_bytes(test::quadrants(2, 2, kRed, kRed, kRed, kRed));
    tiff[8 + 2 + 8] = tiff[8 + 2 + 9] = 0xff;    // width 65535
    tiff[8 + 14 + 8] = tiff[8 + 14 + 9] = 0xff;  // height 65535
    const ByteVec psd = test::psd_bytes({}, 3, 3, 0, 30000, 30000);
    ByteVec jpeg = encode(test::quadrants(16, 16, kRed, kRed, kRed, kRed), "image/jpeg");
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {  // start of frame: height, width
            jpeg[i + 5] = jpeg[i + 6] = jpeg[i + 7] = jpeg[i + 8] = 0xff;
            break;
        }
    const std::pair<const char*, const ByteVec*> files[] = {
        {"png", &png}, {"bmp", &bmp}, {"tiff", &tiff}, {"psd", &psd}, {"jpeg", &jpeg}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        for (int max_side : {0, -1, 64}) {
            ovraqv::DecodedImage out;
            EXPECT_FALSE(decode_image(bytes->data(), bytes->size(), max_side, &out));
            EXPECT_TRUE(out.pixels.empty());
        }
    }
}

TEST(ImageEncode, TypesQualityAndAlpha) {
    ovraqv::DecodedImage img = test::quadrants(16, 16, kRed, kGreen, kBlue, kWhite);
    img.pixels[0] = 10, img.pixels[1] = 20, img.pixels[2] = 30, img.pixels[3] = 128;
    ByteVec out = {1, 2, 3};
    for (const char* type : {"image/PNG", "image/webp", "png", ""}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(encode_image(&img, type, 0.8, &out));
        EXPECT_EQ(out, (ByteVec{1, 2, 3}));
    }
    const ovraqv::DecodedImage round = decode(encode(img, "image/png"));
    EXPECT_EQ(test::pixel(round, 0, 0), (Rgba{10, 20, 30, 128}));
    EXPECT_EQ(test::pixel(decode(encode(img, "image/jpeg")), 0, 0).a, 255);

    struct Quality { double given; int written; } qualities[] = {
        {0.85, 85}, {1.5, 100}, {0.0, 0}, {-2, 0}, {0.455, 46}};
    for (const Quality& q : qualities) {
        SCOPED_TRACE(q.given);
        ByteVec mine, expected;
        ASSERT_TRUE(encode_image(&img, "image/jpeg", q.given, &mine));
        ASSERT_TRUE(gfx::encode_jpeg(img.pixels.data(), 16, 16, q.written, &expected));
        EXPECT_EQ(mine, expected);
    }
}

TEST(ImageEncode, PixelsShorterThanTheImageAreRefused) {
    ovraqv::DecodedImage img = test::quadrants(16, 16, kRed, kGreen, kBlue, kWhite);
    ovraqv::DecodedImage big = img;
    big.width = 1 << 20;
    big.height = 1 << 20;  // width * height * 4 overflows 32 bits
    img.pixels.resize(img.pixels.size() - 1);
    for (const auto* bad : {&img, &big}) {
        ByteVec out;
        EXPECT_FALSE(encode_image(bad, "image/png", 1, &out));
        EXPECT_FALSE(encode_image(bad, "image/jpeg", 1, &out));
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace qv
