#pragma once
// Raster image decoding over libpng, libjpeg-turbo, giflib, libwebp, libtiff and our own BMP and
// Photoshop readers: the container, frame count and pixel format of frame 0, its embedded colour
// profile, and its pixels as straight RGBA. Used by the image facts and decoding services.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

enum class ImageContainer : std::uint8_t { unknown, png, jpeg, tiff, gif, bmp, webp, psd };

enum class ImageColorModel : std::uint8_t { rgb, gray, cmyk, lab };

// The native pixel format of frame 0, as far as the facts of an image need it.
struct ImagePixelFormat {
    bool has_alpha = false;
    std::uint32_t bits_per_component = 0;
    ImageColorModel color_model = ImageColorModel::rgb;
};

// Straight (not premultiplied) RGBA, rows top to bottom, width * 4 bytes each.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;
};

// The most pixels one decode may hold in memory at once (512 MiB of RGBA): its result, and any
// band of full-size rows. A larger source is read in rows or bands and scaled as it goes, so only
// a full-size decode of it is refused, before anything is allocated.
inline constexpr std::uint64_t kMaxDecodePixels = std::uint64_t{1} << 27;

// A decoder over encoded bytes. Borrows the bytes: they must outlive the decoder. Not shared
// between threads; each call site makes its own.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;

    virtual ImageContainer container() const = 0;
    virtual std::uint32_t frame_count() const = 0;
    virtual std::uint32_t width() const = 0;   // frame 0
    virtual std::uint32_t height() const = 0;  // frame 0
    virtual ImagePixelFormat pixel_format() const = 0;
    // The first embedded ICC profile, empty when there is none.
    virtual std::vector<std::uint8_t> icc_profile() const = 0;

    // Decodes frame 0 scaled to `width` x `height` (a 0 side keeps the source's size), area-
    // averaging rows as they are decoded so that memory follows the result's size, not the
    // source's. False with a reason in `error`.
    virtual bool decode_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                             std::string* error) = 0;

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }

protected:
    ImageDecoder(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    const std::uint8_t* data_;
    std::size_t size_;
};

// Recognises the container by its signature and reads its header. Null when the bytes are not
// an image this layer reads, or the header is truncated or inconsistent.
[[nodiscard]] std::unique_ptr<ImageDecoder> open_image_decoder(const std::uint8_t* data,
                                                               std::size_t size);

// Per-format openers, used by open_image_decoder.
std::unique_ptr<ImageDecoder> open_png_decoder(const std::uint8_t* data, std::size_t size);
std::unique_ptr<ImageDecoder> open_jpeg_decoder(const std::uint8_t* data, std::size_t size);
std::unique_ptr<ImageDecoder> open_gif_decoder(const std::uint8_t* data, std::size_t size);
std::unique_ptr<ImageDecoder> open_webp_decoder(const std::uint8_t* data, std::size_t size);
std::unique_ptr<ImageDecoder> open_tiff_decoder(const std::uint8_t* data, std::size_t size);
std::unique_ptr<ImageDecoder> open_bmp_decoder(const std::uint8_t* data, std::size_t size);
std::unique_ptr<ImageDecoder> open_psd_decoder(const std::uint8_t* data, std::size_t size);

// True when width * height is at least 1 and at most kMaxDecodePixels (computed in 64 bits).
bool decode_size_allowed(std::uint64_t width, std::uint64_t height);

// Allocates out->pixels for width x height, refusing sizes above kMaxDecodePixels and catching
// allocation failure. False with a reason in `error`.
bool allocate_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out, std::string* error);

}  // namespace gfx
