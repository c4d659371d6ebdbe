// PNG and JPEG encoders. Both libraries report errors by longjmp; state that must survive one is
// reached through pointers and freed by destructors of records made before the jump point.
#include "gfx/image_encoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace gfx {
namespace {

void png_append(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), bytes, bytes + count);
}
void png_no_flush(png_structp) {}
void png_quiet(png_structp, png_const_charp) {}
[[noreturn]] void png_fail_quietly(png_structp png, png_const_charp) { png_longjmp(png, 1); }

struct PngWriter {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::vector<std::uint8_t> bytes;
    std::vector<png_bytep> rows;
    PngWriter() {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_fail_quietly, png_quiet);
        if (png) info = png_create_info_struct(png);
    }
    ~PngWriter() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

bool write_png(PngWriter* w, const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height) {
    if (setjmp(png_jmpbuf(w->png))) return false;
    png_set_write_fn(w->png, &w->bytes, png_append, png_no_flush);
    png_set_filter(w->png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(w->png, 6);
    png_set_IHDR(w->png, w->info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    w->rows.resize(height);
    for (std::uint32_t y = 0; y < height; ++y)
        w->rows[y] = const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4);
    png_write_info(w->png, w->info);
    png_write_image(w->png, w->rows.data());
    png_write_end(w->png, w->info);
    return true;
}

struct JpegErrorJump {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
void jpeg_fail(j_common_ptr c) { longjmp(reinterpret_cast<JpegErrorJump*>(c->err)->jump, 1); }
void jpeg_quiet(j_common_ptr) {}

struct JpegWriter {
    jpeg_compress_struct cinfo{};
    JpegErrorJump err{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    JpegWriter() {
        cinfo.err = jpeg_std_error(&err.mgr);
        err.mgr.error_exit = jpeg_fail;
        err.mgr.output_message = jpeg_quiet;
    }
    ~JpegWriter() {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
    }
};

bool write_jpeg(JpegWriter* w, const std::uint8_t* rgba, std::uint32_t width,
                std::uint32_t height, int quality) {
    if (setjmp(w->err.jump)) return false;
    jpeg_create_compress(&w->cinfo);
    jpeg_mem_dest(&w->cinfo, &w->buffer, &w->size);
    w->cinfo.image_width = width;
    w->cinfo.image_height = height;
    w->cinfo.input_components = 4;
    w->cinfo.in_color_space = JCS_EXT_RGBX;  // the fourth byte (alpha) is ignored
    jpeg_set_defaults(&w->cinfo);            // defaults subsample chroma 2x2 (4:2:0)
    jpeg_set_quality(&w->cinfo, quality, TRUE);
    jpeg_start_compress(&w->cinfo, TRUE);
    while (w->cinfo.next_scanline < height) {
        JSAMPROW row[1] = {const_cast<JSAMPROW>(
            rgba + static_cast<std::size_t>(w->cinfo.next_scanline) * width * 4)};
        jpeg_write_scanlines(&w->cinfo, row, 1);
    }
    jpeg_finish_compress(&w->cinfo);
    return true;
}

}  // namespace

bool encode_png(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
                std::vector<std::uint8_t>* out) {
    if (!rgba || !out || width == 0 || height == 0) return false;
    PngWriter w;
    if (!w.png || !w.info || !write_png(&w, rgba, width, height)) return false;
    out->swap(w.bytes);
    return true;
}

bool encode_jpeg(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height, int quality,
                 std::vector<std::uint8_t>* out) {
    if (!rgba || !out || width == 0 || height == 0 || width > 65500 || height > 65500)
        return false;
    JpegWriter w;
    if (!write_jpeg(&w, rgba, width, height, quality) || !w.buffer) return false;
    out->assign(w.buffer, w.buffer + w.size);
    return true;
}

}  // namespace gfx
