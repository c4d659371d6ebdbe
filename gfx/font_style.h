#pragma once
// The style a font request asks for (weight, width class, slant), as font managers compare it.

#include <cstdint>

namespace gfx {

struct FontStyle {
    enum Slant : int { kUpright = 0, kItalic = 1, kOblique = 2 };
    int weight = 400;  // CSS weight, 1..1000
    int width = 5;     // width class, 1 (ultra-condensed) .. 9 (ultra-expanded)
    int slant = kUpright;

    // One integer that orders and compares styles: slant << 24 | width << 16 | weight.
    [[nodiscard]] std::uint32_t packed() const {
        return (std::uint32_t(slant) << 24) | (std::uint32_t(width) << 16) | std::uint32_t(weight);
    }
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

}  // namespace gfx
