#pragma once
// Decoding image bytes to straight RGBA (down-scaled while decoding, turned upright by the EXIF
// orientation) and encoding RGBA as PNG or JPEG. The host installs both as the decode and
// encode image services; they may run on any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/image_codec_hooks.h"

namespace qv {

// Decodes frame 0. `max_side` above 0 bounds the longer side of the result; 0 or less means
// full size, within the decoder's pixel limit. False, with `out` reset, when the bytes do not
// decode; `out` is untouched when an argument is missing.
bool decode_image(const std::uint8_t* data, std::size_t size, int max_side,
                  ovraqv::DecodedImage* out);

// Encodes as "image/png" or "image/jpeg" (exact, lower case); `quality` 0..1 for JPEG. False,
// with `out` untouched, for another type, missing or short pixels, or a failed encoder.
bool encode_image(const ovraqv::DecodedImage* image, const char* mime_type, double quality,
                  std::vector<std::uint8_t>* out);

}  // namespace qv
