#pragma once
// PNG and JPEG encoding of straight RGBA pixels into memory, over libpng and libjpeg-turbo.
// Used by the image encoding service.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// Encodes width x height RGBA (rows of width * 4 bytes, unpremultiplied) as a PNG with all row
// filters allowed and zlib level 6. The caller guarantees the buffer holds width*height*4 bytes.
// False (and `out` untouched) when encoding fails.
[[nodiscard]] bool encode_png(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
                              std::vector<std::uint8_t>* out);

// Encodes the same pixels as a baseline JPEG at `quality` (0 to 100) with 4:2:0 chroma
// subsampling, ignoring alpha. False (and `out` untouched) when encoding fails.
[[nodiscard]] bool encode_jpeg(const std::uint8_t* rgba, std::uint32_t width,
                               std::uint32_t height, int quality, std::vector<std::uint8_t>* out);

}  // namespace gfx
