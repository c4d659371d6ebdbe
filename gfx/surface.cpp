#include "gfx/surface.h"

#include <cairo.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

namespace gfx {

std::unique_ptr<Surface> Surface::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    std::unique_ptr<Surface> surface(new Surface());
    surface->surface_ = s;
    surface->width_ = width;
    surface->height_ = height;
    return surface;
}

Surface::~Surface() { cairo_surface_destroy(surface_); }

void Surface::clear(std::uint32_t argb) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0,
                          (argb & 0xFF) / 255.0, (argb >> 24) / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
}

std::uint32_t Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t value;
    std::memcpy(&value, data + std::size_t(y) * stride + std::size_t(x) * 4, 4);
    return value;
}

namespace {

struct PngSink {
    std::vector<std::uint8_t>* bytes;
};

void write_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto* sink = static_cast<PngSink*>(png_get_io_ptr(png));
    sink->bytes->insert(sink->bytes->end(), data, data + length);
}

void flush_nothing(png_structp) {}

}  // namespace

std::vector<std::uint8_t> Surface::read_rgba() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<std::uint8_t> rgba(std::size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            std::uint32_t p;
            std::memcpy(&p, data + std::size_t(y) * stride + std::size_t(x) * 4, 4);
            unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            std::uint8_t* out = &rgba[(std::size_t(y) * width_ + x) * 4];
            out[0] = std::uint8_t(r);
            out[1] = std::uint8_t(g);
            out[2] = std::uint8_t(b);
            out[3] = std::uint8_t(a);
        }
    }
    return rgba;
}

std::optional<std::vector<std::uint8_t>> Surface::encode_png() const {
    // Unpremultiplied RGBA rows, converted before libpng runs so that no C++ object lives
    // across its longjmp.
    std::vector<std::uint8_t> rgba = read_rgba();
    std::vector<png_bytep> rows(height_);
    for (int y = 0; y < height_; ++y) rows[y] = &rgba[std::size_t(y) * width_ * 4];

    std::vector<std::uint8_t> bytes;
    PngSink sink{&bytes};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return std::nullopt;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return std::nullopt;
    }
    png_set_write_fn(png, &sink, write_bytes, flush_nothing);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, png_uint_32(width_), png_uint_32(height_), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

}  // namespace gfx
