#pragma once
// Making drawable images: from the decoders' straight RGBA (premultiplied, sides beyond Cairo's
// 32,767 pixels scaled down), from a surface's pixels, and the Mitchell-filtered (cubic,
// B = C = 1/3) resampling through pixman's separable convolution; and the Cairo view of one.

#include <cstdint>
#include <memory>

#include "gfx/image.h"
#include "gfx/image_decoder.h"

#include <cairo.h>

#include "gfx/matrix.h"

namespace gfx {

class Surface;

inline constexpr std::uint32_t kMaxImageSide = 32767;

// Null for an empty image.
[[nodiscard]] std::shared_ptr<const Image> make_image(const RgbaImage& rgba);
// Decodes encoded bytes with the registered decoders at their size (or scaled down to fit
// kMaxImageSide); null when no decoder reads them.
[[nodiscard]] std::shared_ptr<const Image> decode_image(const std::uint8_t* bytes, std::size_t size);
[[nodiscard]] std::shared_ptr<const Image> image_from_surface(const Surface& surface);
// The image resampled to width × height with the Mitchell cubic; null on failure.
[[nodiscard]] std::shared_ptr<const Image> resample_cubic(const Image& image, std::uint32_t width,
                                                          std::uint32_t height);
// The same, kept with the image for the last size asked.
[[nodiscard]] std::shared_ptr<const Image> cached_resample_cubic(const Image& image,
                                                                 std::uint32_t width,
                                                                 std::uint32_t height);
// A pattern over a Cairo surface; `user_to_pixels` maps the user space of the draw to its pixels.
[[nodiscard]] cairo_pattern_t* surface_pattern(cairo_surface_t* surface, const Matrix& user_to_pixels,
                                               cairo_extend_t extend, cairo_filter_t filter);
// A Cairo surface borrowing the image's pixels (the image must outlive it); null when empty.
[[nodiscard]] cairo_surface_t* image_surface(const Image& image);

}  // namespace gfx
