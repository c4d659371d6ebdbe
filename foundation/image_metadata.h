#pragma once
// Our own reader of the EXIF/TIFF metadata that image facts and decoding query: numbers in the
// first image file directory of a TIFF file ("/ifd/...") or of a JPEG's Exif segment
// ("/app1/ifd/..."), addressed by query paths such as "/app1/ifd/{ushort=274}".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "gfx/image_decoder.h"

namespace qv {

// Borrows the encoded bytes of one image; they must outlive the reader.
struct ImageMetadataReader {
    gfx::ImageContainer container = gfx::ImageContainer::unknown;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The number stored under `query`: unsigned 8/16/32-bit and signed 32-bit integers, floats and
// doubles as they are, unsigned rationals as numerator / denominator (0.0 for a zero
// denominator). Nothing for other types, for arrays, for a path the container does not have,
// or for a missing or damaged directory.
[[nodiscard]] std::optional<double> image_metadata_number(const ImageMetadataReader& reader,
                                                          std::string_view query);

}  // namespace qv
