// PNG decoding over libpng, reading from memory one row at a time into the scaler; interlaced
// files pass by pass into per-pixel sums (or, for a large result, in bands of whole rows).
// libpng reports errors by longjmp, so all state that must survive one lives in a heap record
// reached through a pointer.
#include "gfx/image_decoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "gfx/image_row_scaler.h"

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
    std::vector<std::uint8_t> row;  // a row that is not kept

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

// Sets up the conversion of every PNG layout to 8-bit RGBA rows; false when the rows would not
// come out as width * 4 bytes. With `deinterlace`, libpng hands out whole rows once per pass
// (number in `passes`); without, each pass as the smaller image it is.
bool set_rgba_output(PngReader* r, std::uint32_t width, bool deinterlace, int* passes) {
    png_structp png = r->png;
    png_infop info = r->info;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    *passes = deinterlace ? png_set_interlace_handling(png) : 1;
    png_read_update_info(png, info);
    return png_get_rowbytes(png, info) == static_cast<png_size_t>(width) * 4;
}

// Rows of a non-interlaced PNG arrive in order: each goes straight to the scaler.
bool read_rows(PngReader* r, RgbaRowScaler* scaler, std::string* error) {
    if (setjmp(png_jmpbuf(r->png))) {
        if (error) *error = "the PNG data is damaged or truncated";
        return false;
    }
    int passes = 1;
    if (!set_rgba_output(r, scaler->src_width(), true, &passes) || passes != 1) {
        if (error) *error = "unexpected PNG row layout";
        return false;
    }
    for (std::uint32_t y = 0; y < scaler->src_height(); ++y) {
        png_read_row(r->png, scaler->row(), nullptr);
        scaler->commit();
    }
    return true;
}

// Where the rows of an interlaced PNG go: with `scatter`, its seven passes (each a small image of
// every 8th, 4th or 2nd pixel) pixel by pixel into per-pixel sums, reading the file once;
// otherwise whole rows, which are complete only in the last pass, keeping [y0, y1) in `band`.
struct InterlacedTarget {
    RgbaScatterScaler* scatter = nullptr;
    std::uint32_t y0 = 0, y1 = 0;
    std::uint8_t* band = nullptr;
};

bool read_interlaced(PngReader* r, const InterlacedTarget& t, std::string* error) {
    if (setjmp(png_jmpbuf(r->png))) {
        if (error) *error = "the PNG data is damaged or truncated";
        return false;
    }
    const std::uint32_t width = png_get_image_width(r->png, r->info);
    const std::uint32_t height = png_get_image_height(r->png, r->info);
    int passes = 1;
    if (!set_rgba_output(r, width, t.scatter == nullptr, &passes)) {
        if (error) *error = "unexpected PNG row layout";
        return false;
    }
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    r->row.resize(stride);
    if (t.scatter) {
        for (int p = 0; p < 7; ++p) {
            const std::uint32_t cols = PNG_PASS_COLS(width, p), rows = PNG_PASS_ROWS(height, p);
            if (cols == 0 || rows == 0) continue;  // libpng skips empty passes
            for (std::uint32_t i = 0; i < rows; ++i) {
                png_read_row(r->png, r->row.data(), nullptr);
                t.scatter->put(PNG_PASS_START_ROW(p) + i * PNG_PASS_ROW_OFFSET(p),
                               PNG_PASS_START_COL(p), PNG_PASS_COL_OFFSET(p), r->row.data(), cols);
            }
        }
        t.scatter->finish();
        return true;
    }
    for (int p = 0; p < passes; ++p) {
        // The last pass need not go past the band.
        const std::uint32_t end = p + 1 == passes ? t.y1 : height;
        for (std::uint32_t y = 0; y < end; ++y) {
            const bool in = y >= t.y0 && y < t.y1;
            png_read_row(r->png, in ? t.band + (y - t.y0) * stride : r->row.data(), nullptr);
        }
    }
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
        interlaced_ = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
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

    bool decode_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                     std::string* error) override {
        const std::uint32_t tw = width ? width : width_, th = height ? height : height_;
        if (interlaced_ && (tw != width_ || th != height_) && RgbaScatterScaler::fits(tw, th)) {
            RgbaScatterScaler scatter;
            PngReader r(data_, size_);
            return scatter.start(width_, height_, width, height, out, error) &&
                   open_reader(&r, error) && read_interlaced(&r, {&scatter}, error);
        }
        RgbaRowScaler scaler;
        if (!scaler.start(width_, height_, width, height, out, error)) return false;
        if (!interlaced_) {
            PngReader r(data_, size_);
            return open_reader(&r, error) && read_rows(&r, &scaler, error);
        }
        return decode_in_bands(
            &scaler, 1,
            [&](std::uint32_t y0, std::uint32_t y1, std::uint8_t* band) {
                PngReader r(data_, size_);
                return open_reader(&r, error) &&
                       read_interlaced(&r, {nullptr, y0, y1, band}, error);
            },
            error);
    }

private:
    bool open_reader(PngReader* r, std::string* error) const {
        if (r->ok() && read_header(r)) return true;
        if (error) *error = "the PNG header cannot be read";
        return false;
    }

    std::uint32_t width_ = 0, height_ = 0;
    bool interlaced_ = false;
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
