// JPEG decoding over libjpeg-turbo, with DCT scaling for images asked for at a smaller size and
// CMYK/YCCK converted to RGB through the colour conversion of cmyk_to_rgb. libjpeg reports
// errors by longjmp, so state that must survive one is reached through pointers.
#include "gfx/image_decoder.h"

#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>

#include <csetjmp>
#include <cstdlib>

#include "gfx/cmyk_to_rgb.h"
#include "gfx/image_row_scaler.h"

namespace gfx {
namespace {

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void jpeg_fail(j_common_ptr cinfo) { longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1); }
void jpeg_quiet(j_common_ptr) {}

// A progressive JPEG may carry thousands of tiny scans, each costing a pass over the whole
// image; real files have a few dozen at most.
constexpr int kMaxScans = 500;
void limit_scans(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->input_scan_number > kMaxScans) jpeg_fail(cinfo);
}

// A libjpeg decompression session over memory; destroyed whatever happened.
struct JpegReader {
    jpeg_decompress_struct cinfo{};
    JpegError err{};
    jpeg_progress_mgr progress{};
    std::vector<std::uint8_t> row;

    JpegReader() {
        cinfo.err = jpeg_std_error(&err.mgr);
        err.mgr.error_exit = jpeg_fail;
        err.mgr.output_message = jpeg_quiet;
        progress.progress_monitor = limit_scans;
    }
    ~JpegReader() { jpeg_destroy_decompress(&cinfo); }
};

bool read_header(JpegReader* r, const std::uint8_t* data, std::size_t size, bool keep_icc) {
    if (setjmp(r->err.jump)) return false;
    jpeg_create_decompress(&r->cinfo);
    r->cinfo.progress = &r->progress;
    // Refuse to let a crafted stream make libjpeg allocate without bound.
    r->cinfo.mem->max_memory_to_use = 512L << 20;
    jpeg_mem_src(&r->cinfo, data, static_cast<unsigned long>(size));
    if (keep_icc) jpeg_save_markers(&r->cinfo, JPEG_APP0 + 2, 0xffff);
    jpeg_read_header(&r->cinfo, TRUE);
    return true;
}

bool read_icc(JpegReader* r, std::vector<std::uint8_t>* icc) {
    if (setjmp(r->err.jump)) return false;
    JOCTET* profile = nullptr;
    unsigned int len = 0;
    if (jpeg_read_icc_profile(&r->cinfo, &profile, &len) && profile) {
        icc->assign(profile, profile + len);
        std::free(profile);
    }
    return true;
}

bool is_cmyk(J_COLOR_SPACE cs) { return cs == JCS_CMYK || cs == JCS_YCCK; }

// Picks the smallest DCT scale n/8 whose output is still at least the asked size.
bool choose_scale(JpegReader* r, std::uint32_t min_w, std::uint32_t min_h) {
    if (setjmp(r->err.jump)) return false;
    jpeg_decompress_struct& c = r->cinfo;
    c.scale_denom = 8;
    for (unsigned n = (min_w == 0 && min_h == 0) ? 8 : 1; n <= 8; ++n) {
        c.scale_num = n;
        jpeg_calc_output_dimensions(&c);
        if (c.output_width >= min_w && c.output_height >= min_h) return true;
    }
    return true;
}

bool read_pixels(JpegReader* r, RgbaRowScaler* scaler, const std::vector<std::uint8_t>& icc,
                 std::string* error) {
    if (setjmp(r->err.jump)) {
        if (error) *error = "the JPEG data is damaged or truncated";
        return false;
    }
    jpeg_decompress_struct& c = r->cinfo;
    const bool cmyk = is_cmyk(c.jpeg_color_space);
    c.out_color_space = cmyk ? JCS_CMYK : (c.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_RGBA);
    jpeg_start_decompress(&c);
    if (c.output_width != scaler->src_width() || c.output_height != scaler->src_height()) {
        jpeg_abort_decompress(&c);
        if (error) *error = "unexpected JPEG output size";
        return false;
    }
    const std::uint32_t width = c.output_width;
    r->row.resize(static_cast<std::size_t>(width) * c.output_components);
    while (c.output_scanline < c.output_height) {
        std::uint8_t* dst = scaler->row();
        if (c.out_color_space == JCS_EXT_RGBA) {
            JSAMPROW rows[1] = {dst};
            jpeg_read_scanlines(&c, rows, 1);
            scaler->commit();
            continue;
        }
        JSAMPROW rows[1] = {r->row.data()};
        jpeg_read_scanlines(&c, rows, 1);
        if (cmyk) {
            // Adobe's CMYK and YCCK JPEGs store inverted ink values.
            cmyk_to_rgba(r->row.data(), width, c.saw_Adobe_marker != 0, icc, dst);
        } else {
            for (std::uint32_t x = 0; x < width; ++x) {
                dst[x * 4] = dst[x * 4 + 1] = dst[x * 4 + 2] = r->row[x];
                dst[x * 4 + 3] = 255;
            }
        }
        scaler->commit();
    }
    jpeg_finish_decompress(&c);
    return true;
}

class JpegDecoder final : public ImageDecoder {
public:
    JpegDecoder(const std::uint8_t* data, std::size_t size) : ImageDecoder(data, size) {}

    bool open() {
        JpegReader r;
        if (!read_header(&r, data_, size_, true)) return false;
        width_ = r.cinfo.image_width;
        height_ = r.cinfo.image_height;
        format_.bits_per_component = 8;
        format_.color_model = is_cmyk(r.cinfo.jpeg_color_space) ? ImageColorModel::cmyk
                              : r.cinfo.num_components == 1      ? ImageColorModel::gray
                                                                 : ImageColorModel::rgb;
        if (!read_icc(&r, &icc_)) icc_.clear();
        return width_ > 0 && height_ > 0;
    }

    ImageContainer container() const override { return ImageContainer::jpeg; }
    std::uint32_t frame_count() const override { return 1; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    ImagePixelFormat pixel_format() const override { return format_; }
    std::vector<std::uint8_t> icc_profile() const override { return icc_; }

    bool decode_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                     std::string* error) override {
        if (width == 0) width = width_;
        if (height == 0) height = height_;
        JpegReader r;
        if (!read_header(&r, data_, size_, false) ||
            !choose_scale(&r, width == width_ ? 0 : width, height == height_ ? 0 : height)) {
            if (error) *error = "the JPEG header cannot be read";
            return false;
        }
        // The DCT scaling does the bulk of the reduction; the rows it yields are averaged down
        // to the exact size.
        RgbaRowScaler scaler;
        if (!scaler.start(r.cinfo.output_width, r.cinfo.output_height, width, height, out, error))
            return false;
        return read_pixels(&r, &scaler, icc_, error);
    }

private:
    std::uint32_t width_ = 0, height_ = 0;
    ImagePixelFormat format_;
    std::vector<std::uint8_t> icc_;
};

}  // namespace

std::unique_ptr<ImageDecoder> open_jpeg_decoder(const std::uint8_t* data, std::size_t size) {
    auto d = std::make_unique<JpegDecoder>(data, size);
    if (!d->open()) return nullptr;
    return d;
}

}  // namespace gfx
