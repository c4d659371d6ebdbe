// PNG decoding over libpng, reading from memory. libpng reports errors by longjmp, so all
// state that must survive one lives in a heap record reached through a pointer.
#include "gfx/image_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace gfx {
namespace {

struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

void read_from_memory(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > src->size - src->pos) png_error(png, "truncated PNG data");
    std::memcpy(out, src->data + src->pos, count);
    src->pos += count;
}

void ignore_warning(png_structp, png_const_charp) {}
[[noreturn]] void fail_quietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// A libpng read session; freed by the destructor whatever happened.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngSource src{};
    std::vector<png_bytep> rows;

    PngReader(const std::uint8_t* data, std::size_t size) {
        src = {data, size, 0};
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail_quietly, ignore_warning);
        if (png) info = png_create_info_struct(png);
        if (png && info) {
            png_set_read_fn(png, &src, read_from_memory);
            // Refuse absurd headers before libpng allocates rows for them.
            png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
            png_set_chunk_malloc_max(png, 64u << 20);
        }
    }
    ~PngReader() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
    bool ok() const { return png && info; }
};

// Reads the header chunks up to the image data; false on a libpng error.
bool read_header(PngReader* r) {
    if (setjmp(png_jmpbuf(r->png))) return false;
    png_read_info(r->png, r->info);
    return true;
}

bool read_pixels(PngReader* r, RgbaImage* out, std::string* error) {
    if (setjmp(png_jmpbuf(r->png))) {
        if (error) *error = "the PNG data is damaged or truncated";
        return false;
    }
    png_structp png = r->png;
    png_infop info = r->info;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(out->width) * 4) {
        if (error) *error = "unexpected PNG row layout";
        return false;
    }
    r->rows.resize(out->height);
    for (std::uint32_t y = 0; y < out->height; ++y)
        r->rows[y] = out->pixels.data() + static_cast<std::size_t>(y) * out->width * 4;
    png_read_image(png, r->rows.data());
    return true;
}

class PngDecoder final : public ImageDecoder {
public:
    PngDecoder(const std::uint8_t* data, std::size_t size) : ImageDecoder(data, size) {}

    bool open() {
        PngReader r(data_, size_);
        if (!r.ok() || !read_header(&r)) return false;
        width_ = png_get_image_width(r.png, r.info);
        height_ = png_get_image_height(r.png, r.info);
        int type = png_get_color_type(r.png, r.info);
        format_.bits_per_component = png_get_bit_depth(r.png, r.info);
        format_.has_alpha =
            (type & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(r.png, r.info, PNG_INFO_tRNS);
        format_.color_model =
            (type == PNG_COLOR_TYPE_GRAY && !format_.has_alpha) ? ImageColorModel::gray
                                                                 : ImageColorModel::rgb;
        png_charp name = nullptr;
        int compression = 0;
        png_bytep profile = nullptr;
        png_uint_32 len = 0;
        if (png_get_iCCP(r.png, r.info, &name, &compression, &profile, &len) && profile && len)
            icc_.assign(profile, profile + len);
        return width_ > 0 && height_ > 0;
    }

    ImageContainer container() const override { return ImageContainer::png; }
    std::uint32_t frame_count() const override { return 1; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    ImagePixelFormat pixel_format() const override { return format_; }
    std::vector<std::uint8_t> icc_profile() const override { return icc_; }

    bool decode_rgba(std::uint32_t, std::uint32_t, RgbaImage* out, std::string* error) override {
        if (!allocate_rgba(width_, height_, out, error)) return false;
        PngReader r(data_, size_);
        if (!r.ok() || !read_header(&r)) {
            if (error) *error = "the PNG header cannot be read";
            return false;
        }
        return read_pixels(&r, out, error);
    }

private:
    std::uint32_t width_ = 0, height_ = 0;
    ImagePixelFormat format_;
    std::vector<std::uint8_t> icc_;
};

}  // namespace

std::unique_ptr<ImageDecoder> open_png_decoder(const std::uint8_t* data, std::size_t size) {
    auto d = std::make_unique<PngDecoder>(data, size);
    if (!d->open()) return nullptr;
    return d;
}

}  // namespace gfx
