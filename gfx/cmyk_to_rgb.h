#pragma once
// CMYK to RGB conversion for decoded CMYK and YCCK images: through Little CMS with the image's
// own CMYK profile when it has one, else by the plain device formula.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

// Converts `count` pixels of 4-byte CMYK (`inverted`: 0 means full ink, as Adobe's JPEGs and
// Photoshop store it) into RGBA with alpha 255. `icc` may be empty or a profile of another
// colour space, in which case the device formula is used.
void cmyk_to_rgba(const std::uint8_t* cmyk, std::size_t count, bool inverted,
                  const std::vector<std::uint8_t>& icc, std::uint8_t* rgba);

}  // namespace gfx
