// Down-scaling and orientation of decoded RGBA images.
#include "foundation/image_transform.h"

#include <new>
#include <utility>
#include <vector>

#include "gfx/image_row_scaler.h"

namespace qv {

bool scale_rgba(gfx::RgbaImage* image, std::uint32_t width, std::uint32_t height) {
    if (width == image->width && height == image->height) return true;
    if (width == 0 || height == 0) return false;
    try {
        gfx::RgbaImage out;
        gfx::RgbaRowScaler scaler;
        if (!scaler.start(image->width, image->height, width, height, &out, nullptr)) return false;
        const std::size_t stride = static_cast<std::size_t>(image->width) * 4;
        for (std::uint32_t y = 0; y < image->height; ++y)
            scaler.put(image->pixels.data() + y * stride);
        *image = std::move(out);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool orient_rgba(gfx::RgbaImage* image, int orientation) {
    if (orientation < 2 || orientation > 8) return true;
    const std::uint32_t w = image->width, h = image->height;
    const bool swap = orientation >= 5;
    const std::uint32_t dw = swap ? h : w, dh = swap ? w : h;
    std::vector<std::uint8_t> out;
    try {
        out.resize(image->pixels.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    const auto* src = reinterpret_cast<const std::uint32_t*>(image->pixels.data());
    auto* dst = reinterpret_cast<std::uint32_t*>(out.data());
    for (std::uint32_t y = 0; y < dh; ++y) {
        for (std::uint32_t x = 0; x < dw; ++x) {
            std::uint32_t sx = x, sy = y;
            switch (orientation) {
                case 2: sx = w - 1 - x; break;
                case 3: sx = w - 1 - x, sy = h - 1 - y; break;
                case 4: sy = h - 1 - y; break;
                case 5: sx = y, sy = x; break;
                case 6: sx = y, sy = h - 1 - x; break;
                case 7: sx = w - 1 - y, sy = h - 1 - x; break;
                case 8: sx = w - 1 - y, sy = x; break;
            }
            dst[static_cast<std::size_t>(y) * dw + x] = src[static_cast<std::size_t>(sy) * w + sx];
        }
    }
    image->pixels.swap(out);
    image->width = dw;
    image->height = dh;
    return true;
}

}  // namespace qv
