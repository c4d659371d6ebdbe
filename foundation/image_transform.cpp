// Down-scaling and orientation of decoded RGBA images.
#include "foundation/image_transform.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace qv {
namespace {

// The source span [begin, end) a target pixel covers along one axis, with fractional edges.
struct Span {
    std::uint32_t first, last;  // inclusive source indexes
    double first_weight, last_weight;
};

std::vector<Span> spans(std::uint32_t src, std::uint32_t dst) {
    std::vector<Span> out(dst);
    const double step = static_cast<double>(src) / dst;
    for (std::uint32_t i = 0; i < dst; ++i) {
        const double b = i * step, e = std::min<double>(src, (i + 1) * step);
        Span s;
        s.first = static_cast<std::uint32_t>(b);
        s.last = std::min<std::uint32_t>(src - 1, static_cast<std::uint32_t>(std::ceil(e)) - 1);
        s.first_weight = std::min<double>(s.first + 1, e) - b;
        s.last_weight = s.last == s.first ? s.first_weight : e - s.last;
        out[i] = s;
    }
    return out;
}

}  // namespace

bool scale_rgba(gfx::RgbaImage* image, std::uint32_t width, std::uint32_t height) {
    if (width == image->width && height == image->height) return true;
    if (width == 0 || height == 0) return false;
    try {
        const std::uint32_t sw = image->width, sh = image->height;
        const std::vector<Span> xs = spans(sw, width), ys = spans(sh, height);
        // Horizontal pass into premultiplied floats, then the vertical pass.
        std::vector<float> mid(static_cast<std::size_t>(width) * sh * 4);
        for (std::uint32_t y = 0; y < sh; ++y) {
            const std::uint8_t* row = image->pixels.data() + static_cast<std::size_t>(y) * sw * 4;
            float* m = mid.data() + static_cast<std::size_t>(y) * width * 4;
            for (std::uint32_t x = 0; x < width; ++x) {
                const Span& s = xs[x];
                double acc[4] = {0, 0, 0, 0}, total = 0;
                for (std::uint32_t i = s.first; i <= s.last; ++i) {
                    const double w = i == s.first ? s.first_weight
                                     : i == s.last ? s.last_weight
                                                   : 1.0;
                    const std::uint8_t* p = row + static_cast<std::size_t>(i) * 4;
                    const double a = p[3] * w;
                    acc[0] += p[0] * a, acc[1] += p[1] * a, acc[2] += p[2] * a, acc[3] += a;
                    total += w;
                }
                for (int c = 0; c < 4; ++c) m[x * 4 + c] = static_cast<float>(acc[c] / total);
            }
        }
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
        for (std::uint32_t y = 0; y < height; ++y) {
            const Span& s = ys[y];
            for (std::uint32_t x = 0; x < width; ++x) {
                double acc[4] = {0, 0, 0, 0}, total = 0;
                for (std::uint32_t j = s.first; j <= s.last; ++j) {
                    const double w = j == s.first ? s.first_weight
                                     : j == s.last ? s.last_weight
                                                   : 1.0;
                    const float* m = mid.data() + (static_cast<std::size_t>(j) * width + x) * 4;
                    for (int c = 0; c < 4; ++c) acc[c] += m[c] * w;
                    total += w;
                }
                std::uint8_t* o = out.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                const double a = acc[3] / total;
                for (int c = 0; c < 3; ++c)
                    o[c] = a > 0 ? static_cast<std::uint8_t>(
                                       std::clamp(std::lround(acc[c] / acc[3]), 0L, 255L))
                                 : 0;
                o[3] = static_cast<std::uint8_t>(std::clamp(std::lround(a), 0L, 255L));
            }
        }
        image->pixels.swap(out);
        image->width = width;
        image->height = height;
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
