// Container recognition and the decode size limit shared by the image decoders.
#include "gfx/image_decoder.h"

#include <cstring>
#include <new>

namespace gfx {
namespace {

bool starts_with(const std::uint8_t* d, std::size_t n, const char* sig, std::size_t len) {
    return n >= len && std::memcmp(d, sig, len) == 0;
}

}  // namespace

std::unique_ptr<ImageDecoder> open_image_decoder(const std::uint8_t* data, std::size_t size) {
    if (!data || size == 0) return nullptr;
    if (starts_with(data, size, "\x89PNG\r\n\x1a\n", 8)) return open_png_decoder(data, size);
    if (starts_with(data, size, "\xff\xd8\xff", 3)) return open_jpeg_decoder(data, size);
    if (starts_with(data, size, "GIF87a", 6) || starts_with(data, size, "GIF89a", 6))
        return open_gif_decoder(data, size);
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WEBP", 4) == 0)
        return open_webp_decoder(data, size);
    if (starts_with(data, size, "II*\0", 4) || starts_with(data, size, "MM\0*", 4))
        return open_tiff_decoder(data, size);
    if (starts_with(data, size, "BM", 2)) return open_bmp_decoder(data, size);
    if (starts_with(data, size, "8BPS", 4)) return open_psd_decoder(data, size);
    return nullptr;
}

bool decode_size_allowed(std::uint64_t width, std::uint64_t height) {
    if (width == 0 || height == 0) return false;
    if (width > kMaxDecodePixels || height > kMaxDecodePixels) return false;
    return width * height <= kMaxDecodePixels;
}

bool allocate_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out, std::string* error) {
    if (!decode_size_allowed(width, height)) {
        if (error) *error = "the image is too large to decode";
        return false;
    }
    try {
        out->pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
    } catch (const std::bad_alloc&) {
        out->pixels.clear();
        if (error) *error = "not enough memory to decode the image";
        return false;
    }
    out->width = width;
    out->height = height;
    return true;
}

}  // namespace gfx
