// Image facts: the container decoders give size and pixel format; each format's own header
// gives the resolution; the ICC profile gives its name; Photoshop files are read from their
// header directly. Every length and offset read from a file is added in 64 bits.
#include "foundation/image_facts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "foundation/image_metadata.h"
#include "foundation/text_encoding.h"
#include "gfx/byte_reader.h"
#include "gfx/image_resources.h"

namespace qv {
namespace {

constexpr std::size_t kFileHeadBytes = 262144;

// Reads a whole file. The bytes are copied rather than mapped, so a file truncated by another
// program meanwhile gives short data, not a fault.
bool read_file_bytes(const char* path, std::vector<std::uint8_t>* out) {
    std::FILE* f = std::fopen(path, "rbe");
    if (!f) return false;
    bool ok = true;
    try {
        std::uint8_t chunk[65536];
        for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            out->insert(out->end(), chunk, chunk + n);
        ok = !std::ferror(f);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    std::fclose(f);
    return ok;
}

bool has_prefix(const std::uint8_t* data, std::size_t size, std::uint64_t at, const char* text) {
    const std::size_t n = std::strlen(text);
    return gfx::Bytes{data, size}.has(at, n) && std::memcmp(data + at, text, n) == 0;
}

}  // namespace

std::string image_type_identifier(gfx::ImageContainer container) {
    switch (container) {
        case gfx::ImageContainer::png: return "public.png";
        case gfx::ImageContainer::jpeg: return "public.jpeg";
        case gfx::ImageContainer::tiff: return "public.tiff";
        case gfx::ImageContainer::gif: return "com.compuserve.gif";
        case gfx::ImageContainer::bmp: return "com.microsoft.bmp";
        case gfx::ImageContainer::webp: return "org.webmproject.webp";
        case gfx::ImageContainer::psd: return "com.adobe.photoshop-image";
        case gfx::ImageContainer::unknown: break;
    }
    return {};
}

void pixel_format_facts(const gfx::ImagePixelFormat& format, ovraqv::ImageInfo* out) {
    out->has_alpha = format.has_alpha;
    out->bits_per_component = format.bits_per_component;
    switch (format.color_model) {
        case gfx::ImageColorModel::cmyk: out->color_model = "CMYK"; break;
        case gfx::ImageColorModel::gray: out->color_model = "Gray"; break;
        case gfx::ImageColorModel::lab: out->color_model = "Lab"; break;
        case gfx::ImageColorModel::rgb: out->color_model = "RGB"; break;
    }
}

bool png_phys_resolution(const std::uint8_t* data, std::size_t size, double* dpi_x,
                         double* dpi_y) {
    const gfx::Bytes b{data, size};
    if (!data || size < 16 || std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) != 0) return false;
    std::uint64_t at = 8;
    while (b.has(at, 8)) {
        const std::uint64_t len = b.be32(at);
        if (has_prefix(data, size, at + 4, "IDAT") || has_prefix(data, size, at + 4, "IEND"))
            return false;
        if (has_prefix(data, size, at + 4, "pHYs") && len >= 9 && b.has(at + 8, 9)) {
            const std::uint32_t x = b.be32(at + 8), y = b.be32(at + 12);
            if (b.u8(at + 16) != 1 || x == 0 || y == 0) return false;
            *dpi_x = x * 0.0254;
            *dpi_y = y * 0.0254;
            return true;
        }
        if (len > size) return false;
        at += len + 12;
    }
    return false;
}

bool jpeg_jfif_resolution(const std::uint8_t* data, std::size_t size, double* dpi_x,
                          double* dpi_y) {
    const gfx::Bytes b{data, size};
    if (!data || size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    std::uint64_t at = 2;
    while (b.has(at, 4)) {
        if (data[at] != 0xff) return false;
        const std::uint32_t marker = data[at + 1];
        if (marker == 0xda) return false;
        const std::uint64_t len = b.be16(at + 2);
        if (len < 2) return false;
        if (marker == 0xe0 && len >= 14 && b.has(at, 16) &&
            std::memcmp(data + at + 4, "JFIF\0", 5) == 0) {
            const std::uint32_t unit = b.u8(at + 11);
            const double x = b.be16(at + 12), y = b.be16(at + 14);
            if ((unit != 1 && unit != 2) || x == 0 || y == 0) return false;
            const double scale = unit == 2 ? 2.54 : 1.0;
            *dpi_x = x * scale;
            *dpi_y = y * scale;
            return true;
        }
        at += 2 + len;
    }
    return false;
}

bool bmp_header_resolution(const std::uint8_t* data, std::size_t size, double* dpi_x,
                           double* dpi_y) {
    const gfx::Bytes b{data, size};
    if (!data || size < 46) return false;
    const auto x = static_cast<std::int32_t>(b.le32(38));
    const auto y = static_cast<std::int32_t>(b.le32(42));
    if (x <= 0 || y <= 0) return false;
    *dpi_x = x * 0.0254;
    *dpi_y = y * 0.0254;
    return true;
}

bool exif_resolution(gfx::ImageContainer container, const std::uint8_t* decoder_bytes,
                     std::size_t size, const char* prefix, double* dpi_x, double* dpi_y) {
    const ImageMetadataReader reader{container, decoder_bytes, size};
    const std::string p = prefix;
    const std::optional<double> x = image_metadata_number(reader, p + "/{ushort=282}");
    if (!x || !(*x > 0)) return false;
    std::optional<double> y = image_metadata_number(reader, p + "/{ushort=283}");
    if (!y || !(*y > 0)) y = x;
    const std::optional<double> unit_number = image_metadata_number(reader, p + "/{ushort=296}");
    const double unit = unit_number ? *unit_number : 2.0;
    if (unit == 1.0) return false;
    const double scale = unit == 3.0 ? 2.54 : 1.0;
    *dpi_x = *x * scale;
    *dpi_y = *y * scale;
    return true;
}

std::string icc_profile_description(const std::vector<std::uint8_t>& profile) {
    const gfx::Bytes b{profile.data(), profile.size()};
    if (profile.size() < 132) return {};
    const std::uint64_t count = b.be32(128);
    for (std::uint64_t i = 0; i < count && b.has(132 + i * 12, 12); ++i) {
        const std::uint64_t e = 132 + i * 12;
        if (!has_prefix(profile.data(), profile.size(), e, "desc")) continue;
        const std::uint64_t off = b.be32(e + 4), size = b.be32(e + 8);
        if (off + size > profile.size() || size < 12) return {};
        if (has_prefix(profile.data(), profile.size(), off, "desc")) {
            const std::uint64_t n = b.be32(off + 8);
            if (size < n + 12) return {};
            std::string text(reinterpret_cast<const char*>(profile.data() + off + 12), n);
            while (!text.empty() && text.back() == '\0') text.pop_back();
            return text;
        }
        if (has_prefix(profile.data(), profile.size(), off, "mluc") && size >= 28) {
            const std::uint64_t record_size = b.be32(off + 12);
            // With a record size of 0 every record is record 0: look at it once, not 2^32 times.
            const std::uint64_t records = record_size == 0 ? std::min<std::uint64_t>(b.be32(off + 8), 1)
                                                           : b.be32(off + 8);
            std::uint64_t pick = 0;
            for (std::uint64_t r = 0; r < records; ++r) {
                const std::uint64_t at = 16 + record_size * r;
                if (at + 12 > size) break;
                if (has_prefix(profile.data(), profile.size(), off + at, "en")) {
                    pick = r;
                    break;
                }
            }
            const std::uint64_t len = b.be32(off + 20 + record_size * pick);
            const std::uint64_t str = b.be32(off + 24 + record_size * pick);
            if (size < str + len) return {};
            std::u16string units;
            for (std::uint64_t u = 0; u + 1 < len; u += 2)
                units.push_back(static_cast<char16_t>(b.be16(off + str + u)));
            while (!units.empty() && units.back() == 0) units.pop_back();
            return to_narrow(units);
        }
        return {};
    }
    return {};
}

bool psd_image_info(const std::uint8_t* data, std::size_t size, ovraqv::ImageInfo* out) {
    const gfx::Bytes b{data, size};
    if (!data || !out || size <= 25 || std::memcmp(data, "8BPS", 4) != 0 || b.be16(4) != 1)
        return false;
    out->height = b.be32(14);
    out->width = b.be32(18);
    out->bits_per_component = b.be16(22);
    out->type_identifier = "com.adobe.photoshop-image";
    out->frame_count = 1;
    std::uint32_t base = 3;
    switch (b.be16(24)) {
        case 1: case 8: out->color_model = "Gray"; base = 1; break;
        case 2: out->color_model = "RGB"; base = 1; break;
        case 4: out->color_model = "CMYK"; base = 4; break;
        case 9: out->color_model = "Lab"; base = 3; break;
        default: out->color_model = "RGB"; base = 3; break;
    }
    out->has_alpha = b.be16(12) > base;
    if (size < 30) return true;
    const std::uint64_t color_len = b.be32(26);
    const std::uint64_t start = 34 + color_len;
    if (size < start) return true;
    std::uint64_t length = b.be32(30 + color_len);
    if (length > size - start) length = size - start;
    gfx::walk_image_resources(data + start, static_cast<std::size_t>(length),
                              [&](const gfx::ImageResourceBlock& block) {
                                  if (block.id != 0x03ed || block.data_size < 16) return true;
                                  const gfx::Bytes r{block.data, block.data_size};
                                  const double x = r.be32(0) / 65536.0, y = r.be32(8) / 65536.0;
                                  if (x > 0) out->dpi_x = x;
                                  if (y > 0) out->dpi_y = y;
                                  return false;
                              });
    return true;
}

bool read_image_info(const gfx::ImageDecoder& decoder, const std::uint8_t* head,
                     std::size_t head_size, ovraqv::ImageInfo* out) {
    const gfx::ImageContainer container = decoder.container();
    out->type_identifier = image_type_identifier(container);
    if (decoder.frame_count() == 0) return false;
    out->frame_count = decoder.frame_count();
    out->width = decoder.width();
    out->height = decoder.height();
    pixel_format_facts(decoder.pixel_format(), out);
    double x = 0, y = 0;
    bool found = false;
    switch (container) {
        case gfx::ImageContainer::png: found = png_phys_resolution(head, head_size, &x, &y); break;
        case gfx::ImageContainer::jpeg:
            found = jpeg_jfif_resolution(head, head_size, &x, &y) ||
                    exif_resolution(container, decoder.data(), decoder.size(), "/app1/ifd", &x,
                                    &y);
            break;
        case gfx::ImageContainer::tiff:
            found = exif_resolution(container, decoder.data(), decoder.size(), "/ifd", &x, &y);
            break;
        case gfx::ImageContainer::bmp: found = bmp_header_resolution(head, head_size, &x, &y); break;
        default: break;
    }
    out->dpi_x = found ? x : 72.0;
    out->dpi_y = found ? y : 72.0;
    const std::vector<std::uint8_t> icc = decoder.icc_profile();
    if (!icc.empty()) out->profile_name = icc_profile_description(icc);
    return out->width >= 1 && out->height >= 1;
}

bool image_info_from_bytes(const std::uint8_t* data, std::size_t size, ovraqv::ImageInfo* out) {
    if (!data || size == 0 || !out) return false;
    // Photoshop files are read from their own header, as other formats are through decoders.
    std::unique_ptr<gfx::ImageDecoder> decoder = gfx::open_image_decoder(data, size);
    if (decoder && decoder->container() != gfx::ImageContainer::psd &&
        read_image_info(*decoder, data, size, out))
        return true;
    *out = ovraqv::ImageInfo{};
    return psd_image_info(data, size, out);
}

bool image_info_from_file(const char* path_utf8, ovraqv::ImageInfo* out) {
    if (!path_utf8 || !*path_utf8 || !out) return false;
    std::vector<std::uint8_t> file;
    if (!read_file_bytes(path_utf8, &file) || file.empty()) return false;
    const std::size_t head = file.size() < kFileHeadBytes ? file.size() : kFileHeadBytes;
    std::unique_ptr<gfx::ImageDecoder> decoder = gfx::open_image_decoder(file.data(), file.size());
    if (decoder && decoder->container() != gfx::ImageContainer::psd &&
        read_image_info(*decoder, file.data(), head, out))
        return true;
    *out = ovraqv::ImageInfo{};
    return psd_image_info(file.data(), head, out);
}

}  // namespace qv
