// EXIF/TIFF directory reading for image metadata queries. Every offset read from the file is
// checked in 64 bits, so hostile offsets and counts cannot reach outside the bytes.
#include "foundation/image_metadata.h"

#include <charconv>
#include <cstring>

#include "gfx/byte_reader.h"

namespace qv {
namespace {

// A TIFF structure (header, directories) inside the image bytes.
struct TiffView {
    gfx::Bytes bytes;
    bool little = true;

    std::uint32_t u16(std::uint64_t o) const { return little ? bytes.le16(o) : bytes.be16(o); }
    std::uint32_t u32(std::uint64_t o) const { return little ? bytes.le32(o) : bytes.be32(o); }
};

std::optional<TiffView> tiff_at(const std::uint8_t* data, std::size_t size) {
    gfx::Bytes b{data, size};
    if (!b.has(0, 8)) return std::nullopt;
    TiffView t{b, data[0] == 'I'};
    if (!((data[0] == 'I' && data[1] == 'I') || (data[0] == 'M' && data[1] == 'M')))
        return std::nullopt;
    if (t.u16(2) != 42) return std::nullopt;
    return t;
}

// The TIFF structure inside a JPEG's "Exif" APP1 segment.
std::optional<TiffView> jpeg_exif(const std::uint8_t* data, std::size_t size) {
    gfx::Bytes b{data, size};
    if (!b.has(0, 4) || data[0] != 0xff || data[1] != 0xd8) return std::nullopt;
    std::uint64_t at = 2;
    while (b.has(at, 4) && data[at] == 0xff) {
        const std::uint32_t marker = data[at + 1];
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01 ||
            marker == 0xff) {
            at += marker == 0xff ? 1 : 2;  // fill bytes and markers without a length
            continue;
        }
        if (marker == 0xda || marker == 0xd9) break;
        const std::uint64_t len = b.be16(at + 2);
        if (len < 2) break;
        if (marker == 0xe1 && len >= 8 && b.has(at + 4, 6) &&
            std::memcmp(data + at + 4, "Exif\0\0", 6) == 0) {
            const std::uint64_t start = at + 10;
            const std::uint64_t end = at + 2 + len;
            if (end > size) return tiff_at(data + start, size - start);
            return tiff_at(data + start, end - start);
        }
        at += 2 + len;
    }
    return std::nullopt;
}

std::optional<double> directory_number(const TiffView& t, std::uint32_t tag) {
    const std::uint64_t ifd = t.u32(4);
    if (!t.bytes.has(ifd, 2)) return std::nullopt;
    const std::uint32_t count = t.u16(ifd);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint64_t e = ifd + 2 + std::uint64_t{i} * 12;
        if (!t.bytes.has(e, 12)) return std::nullopt;
        if (t.u16(e) != tag) continue;
        const std::uint32_t type = t.u16(e + 2);
        if (t.u32(e + 4) != 1) return std::nullopt;  // arrays are not numbers
        static constexpr std::uint32_t kSize[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};
        if (type == 0 || type > 12) return std::nullopt;
        const std::uint64_t at = kSize[type] <= 4 ? e + 8 : t.u32(e + 8);
        if (!t.bytes.has(at, kSize[type])) return std::nullopt;
        switch (type) {
            case 1: return t.bytes.u8(at);       // BYTE
            case 3: return t.u16(at);            // SHORT
            case 4: return t.u32(at);            // LONG
            case 9: return static_cast<std::int32_t>(t.u32(at));  // SLONG
            case 5: {                            // RATIONAL
                const std::uint32_t num = t.u32(at), den = t.u32(at + 4);
                return den == 0 ? 0.0 : static_cast<double>(num) / den;
            }
            case 11: {
                const std::uint32_t bits = t.u32(at);
                float f;
                std::memcpy(&f, &bits, sizeof f);
                return f;
            }
            case 12: {
                const std::uint64_t hi = t.u32(t.little ? at + 4 : at);
                const std::uint64_t lo = t.u32(t.little ? at : at + 4);
                const std::uint64_t bits = (hi << 32) | lo;
                double d;
                std::memcpy(&d, &bits, sizeof d);
                return d;
            }
            default: return std::nullopt;  // signed shorts and rationals, ASCII, undefined
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> image_metadata_number(const ImageMetadataReader& reader,
                                             std::string_view query) {
    if (!reader.data) return std::nullopt;
    std::optional<TiffView> tiff;
    std::string_view rest;
    if (query.starts_with("/ifd/") && reader.container == gfx::ImageContainer::tiff) {
        tiff = tiff_at(reader.data, reader.size);
        rest = query.substr(5);
    } else if (query.starts_with("/app1/ifd/") && reader.container == gfx::ImageContainer::jpeg) {
        tiff = jpeg_exif(reader.data, reader.size);
        rest = query.substr(10);
    }
    if (!tiff || !rest.starts_with("{ushort=") || !rest.ends_with("}")) return std::nullopt;
    rest = rest.substr(8, rest.size() - 9);
    std::uint32_t tag = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), tag);
    if (ec != std::errc() || end != rest.data() + rest.size() || tag > 0xffff) return std::nullopt;
    return directory_number(*tiff, tag);
}

}  // namespace qv
