#include "gfx/image_make.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gfx/surface.h"

namespace gfx {

std::shared_ptr<const Image> make_image(const RgbaImage& rgba) {
    if (rgba.width == 0 || rgba.height == 0 ||
        rgba.pixels.size() < std::size_t{rgba.width} * rgba.height * 4) {
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    image->width = rgba.width;
    image->height = rgba.height;
    image->pixels.resize(std::size_t{rgba.width} * rgba.height);
    const std::uint8_t* p = rgba.pixels.data();
    for (std::uint32_t& out : image->pixels) {
        std::uint32_t a = p[3];
        auto pm = [&](std::uint32_t c) { return (c * a + 127) / 255; };
        out = (a << 24) | (pm(p[0]) << 16) | (pm(p[1]) << 8) | pm(p[2]);
        p += 4;
    }
    return image;
}

std::shared_ptr<const Image> decode_image(const std::uint8_t* bytes, std::size_t size) {
    if (!bytes || size == 0) return nullptr;
    std::unique_ptr<ImageDecoder> decoder = open_image_decoder(bytes, size);
    if (!decoder || decoder->width() == 0 || decoder->height() == 0) return nullptr;
    std::uint32_t w = decoder->width(), h = decoder->height();
    double shrink = std::max(1.0, std::max(w, h) / static_cast<double>(kMaxImageSide));
    // Beyond what one decode may hold, ask for the largest size that fits.
    double pixels = static_cast<double>(w) * h / (shrink * shrink);
    if (pixels > static_cast<double>(kMaxDecodePixels)) {
        shrink *= std::sqrt(pixels / static_cast<double>(kMaxDecodePixels));
    }
    std::uint32_t tw = w, th = h;
    if (shrink > 1) {
        tw = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(w / shrink));
        th = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(h / shrink));
    }
    RgbaImage rgba;
    std::string error;
    if (!decoder->decode_rgba(tw, th, &rgba, &error)) return nullptr;
    return make_image(rgba);
}

std::shared_ptr<const Image> image_from_surface(const Surface& surface) {
    cairo_surface_t* s = surface.cairo_surface();
    cairo_surface_flush(s);
    auto image = std::make_shared<Image>();
    image->width = static_cast<std::uint32_t>(surface.width());
    image->height = static_cast<std::uint32_t>(surface.height());
    image->pixels.resize(std::size_t{image->width} * image->height);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (std::uint32_t y = 0; y < image->height; ++y) {
        std::copy_n(reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride),
                    image->width, image->pixels.begin() + static_cast<std::ptrdiff_t>(y * image->width));
    }
    return image;
}

namespace {

// One pass of pixman's separable convolution along one axis (the other keeps its size).
std::shared_ptr<Image> convolve_axis(const Image& image, std::uint32_t width, std::uint32_t height) {
    auto out = std::make_shared<Image>();
    out->width = width;
    out->height = height;
    out->pixels.assign(std::size_t{width} * height, 0);
    pixman_image_t* src = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, static_cast<int>(image.width), static_cast<int>(image.height),
        const_cast<std::uint32_t*>(image.pixels.data()), static_cast<int>(image.width * 4));
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(width),
                                                   static_cast<int>(height), out->pixels.data(),
                                                   static_cast<int>(width * 4));
    if (!src || !dst) {
        if (src) pixman_image_unref(src);
        if (dst) pixman_image_unref(dst);
        return nullptr;
    }
    double sx = static_cast<double>(image.width) / width;
    double sy = static_cast<double>(image.height) / height;
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(src, &t);
    // Shrinking: the Mitchell kernel widened to the scale samples the source; growing, it
    // reconstructs between source pixels; an axis kept at its size takes one tap (a box one
    // pixel wide around each pixel centre).
    auto reconstruct = [](double s) { return s < 1 ? PIXMAN_KERNEL_CUBIC : PIXMAN_KERNEL_IMPULSE; };
    auto sample = [](double s) {
        return s > 1 ? PIXMAN_KERNEL_CUBIC : s == 1 ? PIXMAN_KERNEL_BOX : PIXMAN_KERNEL_IMPULSE;
    };
    int n = 0;
    pixman_fixed_t* params = pixman_filter_create_separable_convolution(
        &n, pixman_double_to_fixed(std::max(sx, 1.0)), pixman_double_to_fixed(std::max(sy, 1.0)),
        reconstruct(sx), reconstruct(sy), sample(sx), sample(sy), 4, 4);
    if (params) {
        pixman_image_set_filter(src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, n);
        std::free(params);
    }
    pixman_image_set_repeat(src, PIXMAN_REPEAT_PAD);
    pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, dst, 0, 0, 0, 0, 0, 0,
                             static_cast<int>(width), static_cast<int>(height));
    pixman_image_unref(src);
    pixman_image_unref(dst);
    return out;
}

}  // namespace

std::shared_ptr<const Image> resample_cubic(const Image& image, std::uint32_t width,
                                            std::uint32_t height) {
    if (image.width == 0 || image.height == 0 || width == 0 || height == 0 ||
        width > kMaxImageSide || height > kMaxImageSide) {
        return nullptr;
    }
    // The kernel is a product of one-axis kernels: two one-axis passes cost the sum of the
    // kernel widths per pixel instead of their product.
    if (width == image.width || height == image.height) return convolve_axis(image, width, height);
    auto across = convolve_axis(image, width, image.height);
    if (!across) return nullptr;
    return convolve_axis(*across, width, height);
}

std::shared_ptr<const Image> cached_resample_cubic(const Image& image, std::uint32_t width,
                                                   std::uint32_t height) {
    if (!image.memo) return resample_cubic(image, width, height);
    std::lock_guard<std::mutex> lock(image.memo->mutex);
    const auto& copy = image.memo->copy;
    if (copy && copy->width == width && copy->height == height) return copy;
    image.memo->copy = resample_cubic(image, width, height);
    return image.memo->copy;
}

cairo_pattern_t* surface_pattern(cairo_surface_t* surface, const Matrix& user_to_pixels,
                                 cairo_extend_t extend, cairo_filter_t filter) {
    cairo_pattern_t* p = cairo_pattern_create_for_surface(surface);
    const Matrix& m = user_to_pixels;
    cairo_matrix_t cm{m.a, m.b, m.c, m.d, m.e, m.f};
    cairo_pattern_set_matrix(p, &cm);
    cairo_pattern_set_extend(p, extend);
    cairo_pattern_set_filter(p, filter);
    return p;
}

cairo_surface_t* image_surface(const Image& image) {
    if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide ||
        image.height > kMaxImageSide ||
        image.pixels.size() < std::size_t{image.width} * image.height) {
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.pixels.data())),
        CAIRO_FORMAT_ARGB32, static_cast<int>(image.width), static_cast<int>(image.height),
        static_cast<int>(image.width * 4));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

}  // namespace gfx
