// Decoding while scaling: every decoder's scaled rows equal its full-size decode scaled
// afterwards (also across the edges of the bands interlaced and tiled files are read in), and a
// 20,000 x 20,000 PNG decodes to a small size in memory that follows the result, not the source.
#include <gif_lib.h>
#include <png.h>
#include <sys/resource.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/image_codec.h"
#include "foundation/image_transform.h"
#include "gfx/image_decoder.h"
#include "tests/foundation/image_fixtures.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using test::ByteVec;
using RowFn = std::function<void(std::uint32_t y, std::uint8_t* rgba)>;

// A busy picture with varying alpha, so that misplaced or misweighted rows show.
void busy_row(std::uint32_t w, std::uint32_t y, std::uint8_t* rgba) {
    for (std::uint32_t x = 0; x < w; ++x, rgba += 4) {
        rgba[0] = static_cast<std::uint8_t>(x * 7 + y * 3);
        rgba[1] = static_cast<std::uint8_t>(x ^ y);
        rgba[2] = static_cast<std::uint8_t>((x * y) >> 3);
        rgba[3] = (x + y) % 5 == 0 ? 0 : static_cast<std::uint8_t>(255 - (x % 3) * 60);
    }
}

ovraqv::DecodedImage busy_image(std::uint32_t w, std::uint32_t h) {
    ovraqv::DecodedImage img;
    img.width = static_cast<int>(w), img.height = static_cast<int>(h);
    img.pixels.resize(std::size_t{w} * h * 4);
    for (std::uint32_t y = 0; y < h; ++y) busy_row(w, y, img.pixels.data() + std::size_t{y} * w * 4);
    return img;
}

void png_to_vector(png_structp png, png_bytep data, png_size_t n) {
    auto* out = static_cast<ByteVec*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}

// Writes a PNG row by row (every pass of an interlaced one) to `file`, or to `out` when `file`
// is null. RGBA when `alpha`, else RGB from the same rows.
void write_png(std::uint32_t w, std::uint32_t h, bool interlaced, bool alpha, const RowFn& row,
               std::FILE* file, ByteVec* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (file)
        png_init_io(png, file);
    else
        png_set_write_fn(png, out, png_to_vector, nullptr);
    png_set_IHDR(png, info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Only the "up" filter: cheap to write, and rows repeated below one another pack well.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    if (!alpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows come as RGBA; drop the A
    const int passes = png_set_interlace_handling(png);
    ByteVec buf(std::size_t{w} * 4);
    for (int p = 0; p < passes; ++p)
        for (std::uint32_t y = 0; y < h; ++y) {
            row(y, buf.data());
            png_write_row(png, buf.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
}

ByteVec png_bytes(std::uint32_t w, std::uint32_t h, bool interlaced) {
    ByteVec out;
    write_png(w, h, interlaced, true, [w](std::uint32_t y, std::uint8_t* r) { busy_row(w, y, r); },
              nullptr, &out);
    return out;
}

int gif_append(GifFileType* gif, const GifByteType* data, int n) {
    auto* out = static_cast<ByteVec*>(gif->UserData);
    out->insert(out->end(), data, data + n);
    return n;
}

// A screen of sw x sh with one fw x fh frame at (left, top): 64 colours in a pattern, index 0
// transparent; interlaced frames store their rows in the four-pass order.
ByteVec gif_bytes(int sw, int sh, int left, int top, int fw, int fh, bool interlaced) {
    ByteVec out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, gif_append, &err);
    GifColorType colors[64];
    for (int i = 0; i < 64; ++i)
        colors[i] = {static_cast<GifByteType>(i * 4), static_cast<GifByteType>(255 - i * 3),
                     static_cast<GifByteType>(i * 37)};
    ColorMapObject* map = GifMakeMapObject(64, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, sw, sh, 6, 0, map);
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = 0;
    GifByteType ext[4];
    const size_t len = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(len), ext);
    EGifPutImageDesc(gif, left, top, fw, fh, interlaced, nullptr);
    std::vector<GifPixelType> line(static_cast<std::size_t>(fw));
    auto put = [&](int y) {
        for (int x = 0; x < fw; ++x) line[static_cast<std::size_t>(x)] = (x * 3 + y * 5) % 64;
        EGifPutLine(gif, line.data(), fw);
    };
    static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int p = 0; p < (interlaced ? 4 : 1); ++p)
        for (int y = interlaced ? kStart[p] : 0; y < fh; y += interlaced ? kStep[p] : 1) put(y);
    EGifCloseFile(gif, &err);
    GifFreeMapObject(map);
    return out;
}

ByteVec read_bytes(const std::string& path) {
    const std::string s = test::read_file(path);
    return ByteVec(s.begin(), s.end());
}

// An LZW-compressed RGBA TIFF (unassociated alpha; RGB without `alpha`) in tiles of `tile` or
// strips of `strip` rows.
ByteVec tiff_file(const test::TempDir& dir, std::uint32_t w, std::uint32_t h, std::uint32_t tile,
                  std::uint32_t strip, bool alpha = true) {
    const std::string path = dir.file("t.tif");
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, alpha ? 4 : 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
    if (alpha) TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    if (tile) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, tile);
        ByteVec rows(std::size_t{w} * tile * 4), t(std::size_t{tile} * tile * 4);
        for (std::uint32_t ty = 0; ty < h; ty += tile) {
            for (std::uint32_t y = 0; y < tile; ++y)
                busy_row(w, std::min(h - 1, ty + y), rows.data() + std::size_t{y} * w * 4);
            for (std::uint32_t tx = 0; tx < w; tx += tile) {
                for (std::uint32_t y = 0; y < tile; ++y)
                    for (std::uint32_t x = 0; x < tile; ++x)
                        for (int c = 0; c < 4; ++c)
                            t[(std::size_t{y} * tile + x) * 4 + c] =
                                tx + x < w ? rows[(std::size_t{y} * w + tx + x) * 4 + c] : 0;
                TIFFWriteTile(tif, t.data(), tx, ty, 0, 0);
            }
        }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, strip);
        ByteVec row(std::size_t{w} * 4);
        for (std::uint32_t y = 0; y < h; ++y) {
            busy_row(w, y, row.data());
            if (!alpha)
                for (std::uint32_t x = 1; x < w; ++x) std::copy_n(&row[x * 4], 3, &row[x * 3]);
            TIFFWriteScanline(tif, row.data(), y, 0);
        }
    }
    TIFFClose(tif);
    return read_bytes(path);
}

gfx::RgbaImage decode_at(const ByteVec& bytes, std::uint32_t w, std::uint32_t h) {
    gfx::RgbaImage img;
    std::unique_ptr<gfx::ImageDecoder> d = gfx::open_image_decoder(bytes.data(), bytes.size());
    EXPECT_TRUE(d);
    std::string error;
    if (d) {
        EXPECT_TRUE(d->decode_rgba(w, h, &img, &error)) << error;
    }
    return img;
}

// The scaled decode must be the full decode scaled afterwards: the same area averages, whatever
// order or grouping the rows were decoded in. Rows in order or in bands give exactly the same
// bytes; pixels added pass by pass (`tolerance` 1) may round the other way.
void expect_scaled_like_full(const ByteVec& bytes, std::uint32_t w, std::uint32_t h,
                             int tolerance) {
    gfx::RgbaImage full = decode_at(bytes, 0, 0);
    ASSERT_FALSE(full.pixels.empty());
    ASSERT_TRUE(scale_rgba(&full, w, h));
    const gfx::RgbaImage scaled = decode_at(bytes, w, h);
    ASSERT_EQ(scaled.width, w);
    ASSERT_EQ(scaled.height, h);
    if (tolerance == 0) {
        EXPECT_TRUE(scaled.pixels == full.pixels);
        return;
    }
    std::size_t off = 0;
    for (std::size_t i = 0; i < full.pixels.size(); ++i) {
        const int d = int{scaled.pixels[i]} - full.pixels[i];
        // A fully transparent result has no colour to compare.
        if (i % 4 != 3 && full.pixels[i - i % 4 + 3] == 0 && scaled.pixels[i - i % 4 + 3] == 0)
            continue;
        if (d > tolerance || d < -tolerance) ++off;
    }
    EXPECT_EQ(off, 0u);
}

TEST(ImageDecode, ScalingWhileDecodingMatchesScalingTheFullImage) {
    const test::TempDir dir;
    const ovraqv::DecodedImage busy = busy_image(37, 29);
    struct Case {
        const char* name;
        ByteVec bytes;
        int tolerance;
    } cases[] = {
        {"png", png_bytes(37, 29, false), 0},
        {"interlaced png", png_bytes(37, 29, true), 1},
        {"gif frame inside a larger screen", gif_bytes(40, 33, 3, 2, 30, 25, false), 0},
        {"interlaced gif frame", gif_bytes(37, 29, 0, 1, 37, 27, true), 1},
        {"bmp", test::bmp_bytes(busy, 0, 0), 0},
        {"tiff in one strip", test::tiff_bytes(busy), 0},
        {"tiff in strips of 4 rows", tiff_file(dir, 37, 29, 0, 4), 0},
        {"tiff in 16 x 16 tiles", tiff_file(dir, 37, 29, 16, 0), 0},
        {"psd", test::psd_bytes(busy, 3, 4), 0},
        {"psd packed", test::psd_bytes(busy, 3, 4, 0, 0, 0, /*rle=*/true), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [w, h] : {std::pair{15u, 11u}, std::pair{1u, 29u}, std::pair{36u, 2u}})
            expect_scaled_like_full(c.bytes, w, h, c.tolerance);
    }
}

TEST(ImageDecode, TruncatedFilesFailCleanlyWhenScaled) {
    const test::TempDir dir;
    const ovraqv::DecodedImage busy = busy_image(64, 48);
    const std::pair<const char*, ByteVec> files[] = {
        {"png", png_bytes(64, 48, false)},
        {"interlaced png", png_bytes(64, 48, true)},
        {"interlaced gif", gif_bytes(64, 48, 0, 0, 64, 48, true)},
        {"gif", gif_bytes(64, 48, 0, 0, 64, 48, false)},
        {"bmp", test::bmp_bytes(busy, 0, 0)},
        {"tiff in tiles", tiff_file(dir, 64, 48, 16, 0)},
        {"psd packed", test::psd_bytes(busy, 3, 4, 0, 0, 0, /*rle=*/true)},
    };
    for (const auto& [name, bytes] : files) {
        for (const std::size_t keep : {bytes.size() / 3, bytes.size() * 2 / 3}) {
            SCOPED_TRACE(std::string(name) + " cut to " + std::to_string(keep));
            const ByteVec cut(bytes.begin(), bytes.begin() + static_cast<long>(keep));
            ovraqv::DecodedImage out;
            EXPECT_FALSE(decode_image(cut.data(), cut.size(), 20, &out));
            EXPECT_EQ(out.width, 0);
            EXPECT_TRUE(out.pixels.empty());
        }
    }
}

// A w x h result of red, green / blue, white quadrants.
void expect_quadrants(const ovraqv::DecodedImage& out, int w, int h) {
    ASSERT_EQ(out.width, w);
    ASSERT_EQ(out.height, h);
    const int l = w / 10, r = w - 1 - w / 10, t = h / 10, b = h - 1 - h / 10;
    EXPECT_EQ(test::pixel(out, l, t), test::kRed);
    EXPECT_EQ(test::pixel(out, r, t), test::kGreen);
    EXPECT_EQ(test::pixel(out, l, b), test::kBlue);
    EXPECT_EQ(test::pixel(out, r, b), test::kWhite);
}

TEST(ImageDecode, WebpScalesWhileDecoding) {
    const auto img = test::quadrants(400, 300, test::kRed, test::kGreen, test::kBlue, test::kWhite);
    std::uint8_t* encoded = nullptr;
    const size_t n = WebPEncodeLosslessRGBA(img.pixels.data(), 400, 300, 1600, &encoded);
    ASSERT_GT(n, 0u);
    const ByteVec webp(encoded, encoded + n);
    WebPFree(encoded);
    ovraqv::DecodedImage out;
    ASSERT_TRUE(decode_image(webp.data(), webp.size(), 100, &out));
    expect_quadrants(out, 100, 75);
}

// Files whose rows are gathered in more than one band (32 MiB of full-size rows each): the
// band edges must not show. Interlaced files are read in bands only for results too large for
// per-pixel sums (above 2^24 pixels).
TEST(LargeRaster, BandEdgesDoNotShowInScaledDecodes) {
    const test::TempDir dir;
    constexpr std::uint32_t w = 4096, h = 2600;  // 2048 rows to a band
    constexpr std::uint32_t iw = 4300, ih = 4200;  // scaled to 4200 x 4102: 1950 rows to a band
    struct Case {
        const char* name;
        ByteVec bytes;
        std::uint32_t width, height;
    } cases[] = {
        {"interlaced png", png_bytes(iw, ih, true), 4200, 4102},
        {"interlaced gif", gif_bytes(iw, ih, 0, 0, iw, ih, true), 4200, 4102},
        {"tiff in strips of 48 rows", tiff_file(dir, w, h, 0, 48), 301, 199},
        {"tiff in 256 x 256 tiles", tiff_file(dir, w, h, 256, 0), 301, 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_scaled_like_full(c.bytes, c.width, c.height, 0);
    }
}

// A TIFF stored in one strip taller than a band is read scanline by scanline.
TEST(LargeRaster, SingleStripTiffIsReadByScanlines) {
    const test::TempDir dir;
    constexpr std::uint32_t w = 8200, h = 1100;  // 36 MB of rows in one strip
    for (const bool alpha : {false, true}) {
        SCOPED_TRACE(alpha ? "rgba" : "rgb");
        const ByteVec tiff = tiff_file(dir, w, h, 0, h, alpha);
        expect_scaled_like_full(tiff, 411, 55, 0);
        const gfx::RgbaImage full = decode_at(tiff, 0, 0);
        ASSERT_EQ(full.pixels.size(), std::size_t{w} * h * 4);
        ByteVec row(std::size_t{w} * 4);
        for (const std::uint32_t y : {0u, 517u, h - 1}) {
            busy_row(w, y, row.data());
            if (!alpha)
                for (std::size_t i = 3; i < row.size(); i += 4) row[i] = 255;
            EXPECT_TRUE(std::equal(row.begin(), row.end(), full.pixels.begin() + y * w * 4)) << y;
        }
    }
}

long status_kib(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return -1;
}

// The process's peak resident memory from here on: resets the high-water mark where Linux
// allows it (else the peak covers the whole test process, which ctest runs per test).
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }
long peak_memory_kib() {
    const long hwm = status_kib("VmHWM:");
    if (hwm >= 0) return hwm;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(LargeRaster, TwentyThousandSquarePngDecodesInLittleMemory) {
    const test::TempDir dir;
    constexpr std::uint32_t side = 20000;
    const std::string path = dir.file("large.png");
    {
        // Quadrants red, green / blue, white, written row by row: never held whole.
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(file);
        write_png(side, side, false, false,
                  [](std::uint32_t y, std::uint8_t* row) {
                      for (std::uint32_t x = 0; x < side; ++x, row += 4) {
                          const bool right = x >= side / 2, bottom = y >= side / 2;
                          row[0] = bottom == right ? 255 : 0;
                          row[1] = right ? 255 : 0;
                          row[2] = bottom ? 255 : 0;
                          row[3] = 255;
                      }
                  },
                  file, nullptr);
        ASSERT_EQ(std::fclose(file), 0);
    }
    const ByteVec bytes = read_bytes(path);
    ASSERT_FALSE(bytes.empty());

    ovraqv::DecodedImage out;
    reset_peak_memory();
    const long before = status_kib("VmRSS:");
    ASSERT_TRUE(decode_image(bytes.data(), bytes.size(), 1024, &out));
    const long peak = peak_memory_kib() - before;
    expect_quadrants(out, 1024, 1024);
    // The result is 4 MiB; the full-size image would be 1.5 GiB.
    EXPECT_LT(peak, 32 * 1024) << "peak KiB above the resident size before the decode";
    RecordProperty("peak_kib", std::to_string(peak));

    // At full size the same file stays refused: it could never be held.
    ovraqv::DecodedImage full;
    EXPECT_FALSE(decode_image(bytes.data(), bytes.size(), 0, &full));
    EXPECT_TRUE(full.pixels.empty());
}

}  // namespace
}  // namespace qv
