// TIFF decoding over libtiff, reading from memory with libtiff's messages kept quiet. Pixels come
// through libtiff's RGBA interface in stored row order (the orientation tag is applied by the
// caller), a band of strips or tile rows at a time; 8-bit CMYK strips, and gray or RGB strips too
// tall for a band, go scanline by scanline through our own conversion (CMYK through the CMYK
// conversion instead of libtiff's own formula). Rows go on to the scaler.
#include "gfx/image_decoder.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "gfx/cmyk_to_rgb.h"
#include "gfx/image_row_scaler.h"

namespace gfx {
namespace {

struct TiffSource {
    const std::uint8_t* data;
    std::size_t size;
    std::uint64_t pos;
};

tmsize_t tiff_read(thandle_t h, void* buf, tmsize_t n) {
    auto* s = static_cast<TiffSource*>(h);
    if (n <= 0 || s->pos >= s->size) return 0;
    std::uint64_t count = static_cast<std::uint64_t>(n);
    if (count > s->size - s->pos) count = s->size - s->pos;
    std::memcpy(buf, s->data + s->pos, count);
    s->pos += count;
    return static_cast<tmsize_t>(count);
}
tmsize_t tiff_write(thandle_t, void*, tmsize_t) { return 0; }
toff_t tiff_seek(thandle_t h, toff_t off, int whence) {
    auto* s = static_cast<TiffSource*>(h);
    std::uint64_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->size : 0;
    s->pos = base + off;
    return s->pos;
}
int tiff_close(thandle_t) { return 0; }
toff_t tiff_size(thandle_t h) { return static_cast<TiffSource*>(h)->size; }
int tiff_quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// An open libtiff handle over memory; closed by the destructor.
class TiffFile {
public:
    TiffFile(const std::uint8_t* data, std::size_t size) : src_{data, size, 0} {
        TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
        if (!opts) return;
        TIFFOpenOptionsSetErrorHandlerExtR(opts, tiff_quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(opts, tiff_quiet, nullptr);
        TIFFOpenOptionsSetMaxSingleMemAlloc(opts, tmsize_t{256} << 20);
        tif_ = TIFFClientOpenExt("memory", "rm", &src_, tiff_read, tiff_write, tiff_seek,
                                 tiff_close, tiff_size, nullptr, nullptr, opts);
        TIFFOpenOptionsFree(opts);
    }
    ~TiffFile() {
        if (tif_) TIFFClose(tif_);
    }
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;
    TIFF* get() const { return tif_; }

private:
    TiffSource src_;
    TIFF* tif_ = nullptr;
};

std::uint16_t field16(TIFF* tif, ttag_t tag, std::uint16_t fallback) {
    std::uint16_t v = fallback;
    return TIFFGetFieldDefaulted(tif, tag, &v) ? v : fallback;
}

void unpremultiply(std::uint8_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; i += 4) {
        unsigned a = p[i + 3];
        if (a == 0 || a == 255) continue;
        for (int c = 0; c < 3; ++c) {
            unsigned v = (p[i + c] * 255u + a / 2) / a;
            p[i + c] = static_cast<std::uint8_t>(v > 255 ? 255 : v);
        }
    }
}

class TiffDecoder final : public ImageDecoder {
public:
    TiffDecoder(const std::uint8_t* data, std::size_t size) : ImageDecoder(data, size) {}

    bool open() {
        TiffFile f(data_, size_);
        TIFF* tif = f.get();
        if (!tif) return false;
        std::uint32_t w = 0, h = 0;
        if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h))
            return false;
        width_ = w;
        height_ = h;
        frames_ = TIFFNumberOfDirectories(tif);
        if (frames_ == 0) frames_ = 1;
        const std::uint16_t spp = field16(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        const std::uint16_t photometric = field16(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        std::uint16_t extra_count = 0;
        std::uint16_t* extra = nullptr;
        if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extra_count, &extra) && extra_count > 0 &&
            extra) {
            format_.has_alpha =
                extra[0] == EXTRASAMPLE_ASSOCALPHA || extra[0] == EXTRASAMPLE_UNASSALPHA;
            associated_alpha_ = extra[0] == EXTRASAMPLE_ASSOCALPHA;
        }
        format_.bits_per_component = field16(tif, TIFFTAG_BITSPERSAMPLE, 1);
        if (photometric == PHOTOMETRIC_SEPARATED && spp >= 4)
            format_.color_model = ImageColorModel::cmyk;
        else if ((photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE) &&
                 !format_.has_alpha)
            format_.color_model = ImageColorModel::gray;
        else if (photometric == PHOTOMETRIC_CIELAB)
            format_.color_model = ImageColorModel::lab;
        std::uint32_t icc_len = 0;
        void* icc = nullptr;
        if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &icc_len, &icc) && icc && icc_len)
            icc_.assign(static_cast<std::uint8_t*>(icc), static_cast<std::uint8_t*>(icc) + icc_len);
        return width_ > 0 && height_ > 0;
    }

    ImageContainer container() const override { return ImageContainer::tiff; }
    std::uint32_t frame_count() const override { return frames_; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    ImagePixelFormat pixel_format() const override { return format_; }
    std::vector<std::uint8_t> icc_profile() const override { return icc_; }

    bool decode_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                     std::string* error) override {
        TiffFile f(data_, size_);
        TIFF* tif = f.get();
        RgbaRowScaler scaler;
        if (!tif) {
            if (error) *error = "the TIFF data cannot be read";
            return false;
        }
        if (!scaler.start(width_, height_, width, height, out, error)) return false;
        const Lines lines = scanline_layout(tif);
        bool ok = lines != Lines::none ? decode_scanlines(tif, lines, &scaler)
                                       : decode_through_rgba(tif, &scaler, error);
        if (!ok && error && error->empty())
            *error = "the TIFF data is damaged, truncated or of an unsupported kind";
        return ok;
    }

private:
    // The layouts read scanline by scanline with our own conversion: 8-bit contiguous strips of
    // CMYK always (for our CMYK conversion), of gray or RGB (with an optional alpha) when one
    // strip is too tall to be gathered in a band, as in files stored in a single strip.
    enum class Lines : std::uint8_t { none, cmyk, gray, rgb };

    Lines scanline_layout(TIFF* tif) const {
        const std::uint16_t spp = field16(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        const std::uint16_t photometric = field16(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        const std::uint16_t compression = field16(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        if (format_.bits_per_component != 8 || TIFFIsTiled(tif) ||
            field16(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) != PLANARCONFIG_CONTIG ||
            TIFFScanlineSize64(tif) != std::uint64_t{width_} * spp)
            return Lines::none;
        if (format_.color_model == ImageColorModel::cmyk)
            return spp == 4 && field16(tif, TIFFTAG_INKSET, INKSET_CMYK) == INKSET_CMYK
                       ? Lines::cmyk
                       : Lines::none;
        std::uint32_t rows_per_strip = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows_per_strip);
        const std::uint64_t strip_rows = std::min(rows_per_strip, height_);
        if (strip_rows * width_ * 4 <= kBandBytes || compression == COMPRESSION_JPEG ||
            compression == COMPRESSION_OJPEG)
            return Lines::none;
        const std::uint16_t base = photometric == PHOTOMETRIC_RGB ? 3 : 1;
        if ((photometric != PHOTOMETRIC_RGB && photometric != PHOTOMETRIC_MINISBLACK) ||
            spp < base + (format_.has_alpha ? 1 : 0))
            return Lines::none;
        return base == 3 ? Lines::rgb : Lines::gray;
    }

    bool decode_scanlines(TIFF* tif, Lines lines, RgbaRowScaler* scaler) {
        const std::uint16_t spp = field16(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        std::vector<std::uint8_t> line(static_cast<std::size_t>(width_) * spp);
        for (std::uint32_t y = 0; y < height_; ++y) {
            if (TIFFReadScanline(tif, line.data(), y, 0) < 0) return false;
            std::uint8_t* dst = scaler->row();
            if (lines == Lines::cmyk) {
                cmyk_to_rgba(line.data(), width_, false, icc_, dst);
            } else {
                const std::size_t color = lines == Lines::rgb ? 3 : 1;
                for (std::uint32_t x = 0; x < width_; ++x) {
                    const std::uint8_t* px = line.data() + std::size_t{x} * spp;
                    for (std::size_t c = 0; c < 3; ++c) dst[x * 4 + c] = px[color == 3 ? c : 0];
                    dst[x * 4 + 3] = format_.has_alpha ? px[color] : 255;
                }
                if (associated_alpha_) unpremultiply(dst, std::size_t{width_} * 4);
            }
            scaler->commit();
        }
        return true;
    }

    // Everything else goes through libtiff's RGBA interface, in bands of whole strips or tile
    // rows so that no strip or tile is decoded twice.
    bool decode_through_rgba(TIFF* tif, RgbaRowScaler* scaler, std::string* error) {
        char message[1024] = {};
        if (!TIFFRGBAImageOK(tif, message)) return false;
        TIFFRGBAImage img{};
        if (!TIFFRGBAImageBegin(&img, tif, 1, message)) return false;
        // Keep the stored row order; the orientation tag is applied after decoding.
        img.req_orientation = img.orientation;
        std::uint32_t unit = 1;
        if (TIFFIsTiled(tif))
            TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
        else
            TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
        const bool ok = decode_in_bands(
            scaler, std::clamp<std::uint32_t>(unit, 1, height_),
            [&](std::uint32_t y0, std::uint32_t y1, std::uint8_t* band) {
                img.row_offset = static_cast<int>(y0);
                img.col_offset = 0;
                if (!TIFFRGBAImageGet(&img, reinterpret_cast<std::uint32_t*>(band), width_,
                                      y1 - y0))
                    return false;
                // libtiff packs R in the lowest byte; on this little-endian target that is byte
                // order R, G, B, A already. Its alpha comes premultiplied.
                if (format_.has_alpha)
                    unpremultiply(band, static_cast<std::size_t>(width_) * (y1 - y0) * 4);
                return true;
            },
            error);
        TIFFRGBAImageEnd(&img);
        return ok;
    }

    std::uint32_t width_ = 0, height_ = 0, frames_ = 0;
    bool associated_alpha_ = false;
    ImagePixelFormat format_;
    std::vector<std::uint8_t> icc_;
};

}  // namespace

std::unique_ptr<ImageDecoder> open_tiff_decoder(const std::uint8_t* data, std::size_t size) {
    auto d = std::make_unique<TiffDecoder>(data, size);
    if (!d->open()) return nullptr;
    return d;
}

}  // namespace gfx
