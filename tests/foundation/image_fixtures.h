#pragma once
// Small byte builders for image tests: quadrant pictures, and BMP, TIFF, Photoshop files and
// PNG/JPEG segments written byte by byte, so no binary fixtures are committed.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/image_codec_hooks.h"

namespace qv::test {

using ByteVec = std::vector<std::uint8_t>;

struct Rgba {
    std::uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255};

// A w x h picture whose four quadrants are tl, tr, bl, br.
inline ovraqv::DecodedImage quadrants(int w, int h, Rgba tl, Rgba tr, Rgba bl, Rgba br) {
    ovraqv::DecodedImage img;
    img.width = w, img.height = h;
    img.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = y < h / 2 ? (x < w / 2 ? tl : tr) : (x < w / 2 ? bl : br);
            std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    return img;
}

inline Rgba pixel(const ovraqv::DecodedImage& img, int x, int y) {
    const std::uint8_t* p = img.pixels.data() + (static_cast<std::size_t>(y) * img.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline bool near(Rgba a, Rgba b, int tolerance) {
    auto d = [](int u, int v) { return u > v ? u - v : v - u; };
    return d(a.r, b.r) <= tolerance && d(a.g, b.g) <= tolerance && d(a.b, b.b) <= tolerance &&
           d(a.a, b.a) <= tolerance;
}

inline void put16le(ByteVec& v, std::uint32_t x) {
    v.push_back(x & 0xff), v.push_back((x >> 8) & 0xff);
}
inline void put32le(ByteVec& v, std::uint32_t x) {
    put16le(v, x & 0xffff), put16le(v, x >> 16);
}
inline void put16be(ByteVec& v, std::uint32_t x) {
    v.push_back((x >> 8) & 0xff), v.push_back(x & 0xff);
}
inline void put32be(ByteVec& v, std::uint32_t x) {
    put16be(v, x >> 16), put16be(v, x & 0xffff);
}
inline void put_text(ByteVec& v, const std::string& s) { v.insert(v.end(), s.begin(), s.end()); }

// A 24-bit bottom-up BMP with the given pixels per metre.
inline ByteVec bmp_bytes(const ovraqv::DecodedImage& img, std::int32_t ppm_x, std::int32_t ppm_y) {
    const std::uint32_t stride = (img.width * 3 + 3) / 4 * 4;
    ByteVec v;
    put_text(v, "BM");
    put32le(v, 54 + stride * img.height);
    put32le(v, 0);
    put32le(v, 54);
    put32le(v, 40);
    put32le(v, img.width);
    put32le(v, img.height);
    put16le(v, 1);
    put16le(v, 24);
    put32le(v, 0);
    put32le(v, stride * img.height);
    put32le(v, static_cast<std::uint32_t>(ppm_x));
    put32le(v, static_cast<std::uint32_t>(ppm_y));
    put32le(v, 0);
    put32le(v, 0);
    for (int y = img.height - 1; y >= 0; --y) {
        for (int x = 0; x < img.width; ++x) {
            const Rgba c = pixel(img, x, y);
            v.push_back(c.b), v.push_back(c.g), v.push_back(c.r);
        }
        for (std::uint32_t pad = img.width * 3; pad < stride; ++pad) v.push_back(0);
    }
    return v;
}

// A BMP of any layout: `rows` are the stored rows (padding included), `extra` the bytes
// between the 40-or-more-byte information header and the pixels (masks, colour table).
inline ByteVec bmp_raw(std::int32_t width, std::int32_t height, int bpp, int compression,
                       std::uint32_t header_size, const ByteVec& header_tail, const ByteVec& extra,
                       const ByteVec& pixels) {
    ByteVec v;
    put_text(v, "BM");
    const std::uint32_t offset = 14 + header_size + static_cast<std::uint32_t>(extra.size());
    put32le(v, offset + static_cast<std::uint32_t>(pixels.size()));
    put32le(v, 0);
    put32le(v, offset);
    put32le(v, header_size);
    put32le(v, static_cast<std::uint32_t>(width));
    put32le(v, static_cast<std::uint32_t>(height));
    put16le(v, 1);
    put16le(v, static_cast<std::uint32_t>(bpp));
    put32le(v, static_cast<std::uint32_t>(compression));
    for (int i = 0; i < 5; ++i) put32le(v, 0);  // size, resolution, colours used, important
    v.insert(v.end(), header_tail.begin(), header_tail.end());
    while (v.size() < 14 + header_size) v.push_back(0);
    v.insert(v.end(), extra.begin(), extra.end());
    v.insert(v.end(), pixels.begin(), pixels.end());
    return v;
}

// A little-endian TIFF with `pages` copies of an uncompressed RGBA image (unassociated alpha),
// the orientation tag when it is not 0, and a resolution when x_res is above 0.
inline ByteVec tiff_bytes(const ovraqv::DecodedImage& img, int orientation = 0, double x_res = 0,
                          double y_res = 0, int unit = 0, int pages = 1, bool cmyk = false) {
    ByteVec v;
    put_text(v, "II");
    put16le(v, 42);
    put32le(v, 8);
    for (int page = 0; page < pages; ++page) {
        struct Entry { std::uint16_t tag, type; std::uint32_t count, value; };
        std::vector<Entry> e;
        const std::uint32_t bytes = static_cast<std::uint32_t>(img.pixels.size());
        // Layout after the directory: bits-per-sample array, two rationals, then pixels.
        const int entries = (cmyk ? 10 : 11) + (orientation ? 1 : 0) + (x_res > 0 ? 3 : 0);
        const std::uint32_t dir = static_cast<std::uint32_t>(v.size());
        const std::uint32_t extra = dir + 2 + entries * 12 + 4;
        const std::uint32_t bps_at = extra, xr_at = extra + 8, yr_at = extra + 16;
        const std::uint32_t pix_at = extra + 24;
        e.push_back({256, 4, 1, static_cast<std::uint32_t>(img.width)});
        e.push_back({257, 4, 1, static_cast<std::uint32_t>(img.height)});
        e.push_back({258, 3, 4, bps_at});
        e.push_back({259, 3, 1, 1});
        e.push_back({262, 3, 1, cmyk ? 5u : 2u});  // separated (CMYK) or RGB
        e.push_back({273, 4, 1, pix_at});
        if (orientation) e.push_back({274, 3, 1, static_cast<std::uint32_t>(orientation)});
        e.push_back({277, 3, 1, 4});
        e.push_back({278, 4, 1, static_cast<std::uint32_t>(img.height)});
        e.push_back({279, 4, 1, bytes});
        if (x_res > 0) {
            e.push_back({282, 5, 1, xr_at});
            e.push_back({283, 5, 1, yr_at});
        }
        e.push_back({284, 3, 1, 1});
        if (x_res > 0) e.push_back({296, 3, 1, static_cast<std::uint32_t>(unit)});
        if (!cmyk) e.push_back({338, 3, 1, 2});  // unassociated alpha
        put16le(v, static_cast<std::uint32_t>(e.size()));
        for (const Entry& x : e) {
            put16le(v, x.tag), put16le(v, x.type), put32le(v, x.count);
            if (x.type == 3 && x.count == 1) put16le(v, x.value), put16le(v, 0);
            else put32le(v, x.value);
        }
        const bool last = page + 1 == pages;
        put32le(v, last ? 0 : pix_at + bytes);
        for (int i = 0; i < 4; ++i) put16le(v, 8);
        put32le(v, static_cast<std::uint32_t>(x_res * 100)), put32le(v, 100);
        put32le(v, static_cast<std::uint32_t>(y_res * 100)), put32le(v, 100);
        v.insert(v.end(), img.pixels.begin(), img.pixels.end());
    }
    return v;
}

// PackBits: runs of two or more equal bytes repeat, everything else is copied literally.
inline ByteVec pack_bits(const ByteVec& row) {
    ByteVec out;
    std::size_t i = 0;
    while (i < row.size()) {
        std::size_t run = 1;
        while (i + run < row.size() && run < 128 && row[i + run] == row[i]) ++run;
        if (run >= 2) {
            out.push_back(static_cast<std::uint8_t>(257 - run)), out.push_back(row[i]);
            i += run;
            continue;
        }
        std::size_t lit = 1;
        while (i + lit < row.size() && lit < 128 &&
               !(i + lit + 1 < row.size() && row[i + lit] == row[i + lit + 1]))
            ++lit;
        out.push_back(static_cast<std::uint8_t>(lit - 1));
        out.insert(out.end(), row.begin() + static_cast<long>(i),
                   row.begin() + static_cast<long>(i + lit));
        i += lit;
    }
    return out;
}

// A version 1 Photoshop file: raw planar composite of an RGB image (3 channels, or 4 with
// alpha), or just a header with the given mode and channel count when `img` is empty.
inline ByteVec psd_bytes(const ovraqv::DecodedImage& img, int mode, int channels,
                         std::uint32_t res_fixed = 0, int width = 0, int height = 0,
                         bool rle = false) {
    ByteVec v;
    put_text(v, "8BPS");
    put16be(v, 1);
    for (int i = 0; i < 6; ++i) v.push_back(0);
    put16be(v, channels);
    put32be(v, img.pixels.empty() ? height : img.height);
    put32be(v, img.pixels.empty() ? width : img.width);
    put16be(v, 8);
    put16be(v, mode);
    put32be(v, 0);  // colour mode data
    ByteVec res;
    if (res_fixed) {
        put_text(res, "8BIM");
        put16be(res, 0x03ed);
        put16be(res, 0);  // empty name, padded
        put32be(res, 16);
        put32be(res, res_fixed), put16be(res, 1), put16be(res, 1);
        put32be(res, res_fixed), put16be(res, 1), put16be(res, 1);
    }
    put32be(v, static_cast<std::uint32_t>(res.size()));
    v.insert(v.end(), res.begin(), res.end());
    put32be(v, 0);  // layers
    put16be(v, rle ? 1 : 0);
    if (img.pixels.empty()) return v;
    std::vector<ByteVec> rows;  // channel by channel, top to bottom
    for (int c = 0; c < channels; ++c)
        for (int y = 0; y < img.height; ++y) {
            ByteVec row;
            for (int x = 0; x < img.width; ++x)
                row.push_back(img.pixels[(static_cast<std::size_t>(y) * img.width + x) * 4 + c]);
            rows.push_back(rle ? pack_bits(row) : row);
        }
    if (rle)
        for (const ByteVec& r : rows) put16be(v, static_cast<std::uint32_t>(r.size()));
    for (const ByteVec& r : rows) v.insert(v.end(), r.begin(), r.end());
    return v;
}

inline std::uint32_t crc32_of(const std::uint8_t* d, std::size_t n) {
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= d[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

inline std::uint32_t adler32_of(const ByteVec& d) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t x : d) a = (a + x) % 65521, b = (b + a) % 65521;
    return (b << 16) | a;
}

inline void put_png_chunk(ByteVec& out, const std::string& type, const ByteVec& data) {
    ByteVec chunk;
    put32be(chunk, static_cast<std::uint32_t>(data.size()));
    put_text(chunk, type);
    chunk.insert(chunk.end(), data.begin(), data.end());
    put32be(chunk, crc32_of(chunk.data() + 4, chunk.size() - 4));
    out.insert(out.end(), chunk.begin(), chunk.end());
}

// A PNG of the given colour type and bit depth from raw rows (each row without its filter
// byte), compressed with stored deflate blocks; `palette` is written as PLTE when not empty.
inline ByteVec png_bytes(std::uint32_t w, std::uint32_t h, int color_type, int bit_depth,
                         const std::vector<ByteVec>& rows, const ByteVec& palette = {}) {
    ByteVec out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ByteVec ihdr;
    put32be(ihdr, w), put32be(ihdr, h);
    ihdr.push_back(static_cast<std::uint8_t>(bit_depth));
    ihdr.push_back(static_cast<std::uint8_t>(color_type));
    ihdr.push_back(0), ihdr.push_back(0), ihdr.push_back(0);
    put_png_chunk(out, "IHDR", ihdr);
    if (!palette.empty()) put_png_chunk(out, "PLTE", palette);
    ByteVec raw;
    for (const ByteVec& r : rows) raw.push_back(0), raw.insert(raw.end(), r.begin(), r.end());
    ByteVec z = {0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        z.push_back(at + n == raw.size() ? 1 : 0);
        put16le(z, static_cast<std::uint32_t>(n)), put16le(z, static_cast<std::uint32_t>(~n & 0xffff));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
    } while (at < raw.size());
    put32be(z, adler32_of(raw));
    put_png_chunk(out, "IDAT", z);
    put_png_chunk(out, "IEND", {});
    return out;
}

// Inserts a chunk right after IHDR (before the image data), or at `at` when given.
inline ByteVec png_with_chunk(const ByteVec& png, const std::string& type, const ByteVec& data,
                              std::size_t at = 33) {
    ByteVec chunk;
    put32be(chunk, static_cast<std::uint32_t>(data.size()));
    put_text(chunk, type);
    chunk.insert(chunk.end(), data.begin(), data.end());
    put32be(chunk, crc32_of(chunk.data() + 4, chunk.size() - 4));
    ByteVec out(png.begin(), png.begin() + static_cast<long>(at));
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + static_cast<long>(at), png.end());
    return out;
}

// Inserts a segment right after a JPEG's start-of-image marker.
inline ByteVec jpeg_with_segment(const ByteVec& jpeg, std::uint8_t marker, const ByteVec& payload) {
    ByteVec seg = {0xff, marker};
    put16be(seg, static_cast<std::uint32_t>(payload.size() + 2));
    seg.insert(seg.end(), payload.begin(), payload.end());
    ByteVec out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), seg.begin(), seg.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

// An "Exif" APP1 payload (big-endian TIFF) with the orientation and, when x_res is above 0,
// the resolution tags.
inline ByteVec exif_payload(int orientation, double x_res = 0, int unit = 0) {
    ByteVec v;
    put_text(v, std::string("Exif\0\0", 6));
    put_text(v, "MM");
    put16be(v, 42);
    put32be(v, 8);
    const int entries = (orientation ? 1 : 0) + (x_res > 0 ? (unit ? 2 : 1) : 0);
    put16be(v, entries);
    const std::uint32_t rational_at = 8 + 2 + entries * 12 + 4;
    if (orientation) put16be(v, 274), put16be(v, 3), put32be(v, 1), put16be(v, orientation), put16be(v, 0);
    if (x_res > 0) put16be(v, 282), put16be(v, 5), put32be(v, 1), put32be(v, rational_at);
    if (x_res > 0 && unit) put16be(v, 296), put16be(v, 3), put32be(v, 1), put16be(v, unit), put16be(v, 0);
    put32be(v, 0);
    if (x_res > 0) put32be(v, static_cast<std::uint32_t>(x_res * 100)), put32be(v, 100);
    return v;
}

}  // namespace qv::test
