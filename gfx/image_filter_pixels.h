#pragma once
// Pieces shared by the filter engine's files: clamping, the device scales of a matrix, a user
// rectangle as a pixel box of the layer, and the primitives that sample neighbourhoods
// (convolution, displacement, lighting), noise and the shader effects.

#include <algorithm>
#include <cmath>
#include <utility>

#include "gfx/image_filter.h"

namespace gfx::filter_detail {

inline float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }

// Lengths along user x and y in device pixels.
inline std::pair<double, double> scales(const Matrix& m) {
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// The pixels of the layer whose centres a user rectangle's device bounds cover.
inline PixelBox device_box(const Rect& user, const FilterSpace& space, int width, int height) {
    Rect d = mapped_rect_bounds(user, space.ctm);
    auto cl = [](double v, int hi) {
        if (!std::isfinite(v)) return v > 0 ? hi : 0;
        return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(hi)));
    };
    PixelBox b;
    if (user.is_empty()) return b;
    b.x0 = cl(std::round(d.left - space.left), width);
    b.x1 = cl(std::round(d.right - space.left), width);
    b.y0 = cl(std::round(d.top - space.top), height);
    b.y1 = cl(std::round(d.bottom - space.top), height);
    return b;
}

FilterImage convolve(const ImageFilter& f, const FilterImage& in);
FilterImage displace(const ImageFilter& f, const FilterImage& in, const FilterImage& map,
                     const FilterSpace& space);
FilterImage turbulence(const ImageFilter& f, int width, int height, const FilterSpace& space);
FilterImage lighting(const ImageFilter& f, const FilterImage& in, const FilterSpace& space);
FilterImage effect(const ImageFilter& f, const FilterImage& in, const FilterSpace& space);

}  // namespace gfx::filter_detail
