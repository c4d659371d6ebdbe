#pragma once
// Pixel transforms applied while decoding images: area-averaging down-scaling and the eight
// EXIF orientations, on straight RGBA buffers.

#include <cstdint>

#include "gfx/image_decoder.h"

namespace qv {

// Scales `image` down to exactly width x height by averaging the source area each target pixel
// covers (alpha-weighted, so transparent pixels do not darken edges). False (image unchanged)
// when memory runs out.
[[nodiscard]] bool scale_rgba(gfx::RgbaImage* image, std::uint32_t width, std::uint32_t height);

// Turns an image stored with EXIF orientation 2..8 upright: 2 mirrors, 3 turns 180 degrees,
// 4 flips, 5 transposes, 6 turns 90 degrees clockwise, 7 transverses, 8 turns 90 degrees
// counter-clockwise. Orientations 5-8 swap width and height. Other values change nothing.
[[nodiscard]] bool orient_rgba(gfx::RgbaImage* image, int orientation);

}  // namespace qv
