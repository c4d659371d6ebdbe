// GIF decoding over giflib, record by record, so that counting frames never allocates rasters
// and only frame 0 is ever decoded (composed onto the logical screen, transparent elsewhere),
// row by row into the scaler; interlaced frames pass by pass into per-pixel sums, or in bands of
// the screen for a result too large for sums.
#include "gfx/image_decoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "gfx/image_row_scaler.h"

namespace gfx {
namespace {

struct GifSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
};

int read_from_memory(GifFileType* gif, GifByteType* out, int count) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    if (count <= 0) return 0;
    std::size_t n = static_cast<std::size_t>(count);
    if (n > src->size - src->pos) n = src->size - src->pos;
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

// An open giflib handle; closed by the destructor.
class GifFile {
public:
    GifFile(const std::uint8_t* data, std::size_t size) : src_{data, size, 0} {
        int err = 0;
        gif_ = DGifOpen(&src_, read_from_memory, &err);
    }
    ~GifFile() {
        int err = 0;
        if (gif_) DGifCloseFile(gif_, &err);
    }
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;
    GifFileType* get() const { return gif_; }

private:
    GifSource src_;
    GifFileType* gif_ = nullptr;
};

// Reads an extension record; reports the transparent colour of a graphics control block.
bool read_extension(GifFileType* gif, int* transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
        GraphicsControlBlock gcb{};
        if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
            *transparent = gcb.TransparentColor;
    }
    while (block) {
        if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

bool skip_image_data(GifFileType* gif) {
    int code_size = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &code_size, &block) == GIF_ERROR) return false;
    while (block) {
        if (DGifGetCodeNext(gif, &block) == GIF_ERROR) return false;
    }
    return true;
}

// Walks the records up to and including frame 0's image descriptor. `transparent` receives the
// transparent index of frame 0 (or -1).
bool seek_first_image(GifFileType* gif, int* transparent) {
    *transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!read_extension(gif, transparent)) return false;
        } else if (type == IMAGE_DESC_RECORD_TYPE) {
            return DGifGetImageDesc(gif) != GIF_ERROR;
        } else {
            return false;  // terminator before any image
        }
    }
}

class GifDecoder final : public ImageDecoder {
public:
    GifDecoder(const std::uint8_t* data, std::size_t size) : ImageDecoder(data, size) {}

    bool open() {
        GifFile f(data_, size_);
        GifFileType* gif = f.get();
        if (!gif || !seek_first_image(gif, &transparent_)) return false;
        width_ = static_cast<std::uint32_t>(gif->SWidth);
        height_ = static_cast<std::uint32_t>(gif->SHeight);
        if (width_ == 0 || height_ == 0) {
            width_ = static_cast<std::uint32_t>(gif->Image.Width);
            height_ = static_cast<std::uint32_t>(gif->Image.Height);
        }
        frames_ = 1;
        // Count the further frames; a damaged tail ends the count, not the image.
        int ignored = 0;
        bool ok = skip_image_data(gif);
        while (ok) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
            if (type == EXTENSION_RECORD_TYPE) {
                ok = read_extension(gif, &ignored);
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                ok = DGifGetImageDesc(gif) != GIF_ERROR && skip_image_data(gif);
                if (ok) ++frames_;
            } else {
                break;
            }
        }
        return width_ > 0 && height_ > 0;
    }

    ImageContainer container() const override { return ImageContainer::gif; }
    std::uint32_t frame_count() const override { return frames_; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    ImagePixelFormat pixel_format() const override {
        return {transparent_ != NO_TRANSPARENT_COLOR, 8, ImageColorModel::rgb};
    }
    std::vector<std::uint8_t> icc_profile() const override { return {}; }

    bool decode_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                     std::string* error) override {
        Frame f;
        if (!open_frame(&f, error)) return false;
        const std::uint32_t tw = width ? width : width_, th = height ? height : height_;
        if (f.desc.Interlace && (tw != width_ || th != height_) &&
            RgbaScatterScaler::fits(tw, th)) {
            // Interlaced rows arrive in four passes; each row is whole, so it can be added to
            // the sums of the result where it belongs.
            RgbaScatterScaler scatter;
            if (!scatter.start(width_, height_, tw, th, out, error) ||
                !read_interlaced(&f, 0, height_, nullptr, &scatter, error))
                return false;
            scatter.finish();
            return true;
        }
        RgbaRowScaler scaler;
        if (!scaler.start(width_, height_, width, height, out, error)) return false;
        if (f.desc.Interlace) {
            // A result too large for sums: gather the screen band by band, reading the frame
            // again for each band.
            return decode_in_bands(
                &scaler, 1,
                [&](std::uint32_t y0, std::uint32_t y1, std::uint8_t* band) {
                    Frame again;
                    return open_frame(&again, error) &&
                           read_interlaced(&again, y0, y1, band, nullptr, error);
                },
                error);
        }
        // Rows arrive in order: each screen row is the frame's row there, transparent elsewhere.
        const std::size_t stride = static_cast<std::size_t>(width_) * 4;
        for (std::uint32_t y = 0; y < height_; ++y) {
            std::uint8_t* row = scaler.row();
            std::fill_n(row, stride, 0);
            const std::int64_t fy = static_cast<std::int64_t>(y) - f.desc.Top;
            if (fy >= 0 && fy < f.desc.Height) {
                if (DGifGetLine(f.file->get(), f.line.data(), f.desc.Width) == GIF_ERROR) {
                    if (error) *error = "the GIF data is damaged or truncated";
                    return false;
                }
                put_row(f, row);
            }
            scaler.commit();
        }
        return true;
    }

private:
    // Frame 0, opened and positioned at its pixel data.
    struct Frame {
        std::unique_ptr<GifFile> file;
        GifImageDesc desc{};
        const ColorMapObject* map = nullptr;
        int transparent = NO_TRANSPARENT_COLOR;
        std::vector<GifPixelType> line;
    };

    bool open_frame(Frame* f, std::string* error) const {
        f->file = std::make_unique<GifFile>(data_, size_);
        GifFileType* gif = f->file->get();
        if (!gif || !seek_first_image(gif, &f->transparent)) {
            if (error) *error = "the GIF data cannot be read";
            return false;
        }
        f->desc = gif->Image;
        f->map = f->desc.ColorMap ? f->desc.ColorMap : gif->SColorMap;
        // The frame is read one row at a time, so only its row must fit in memory.
        if (!f->map || f->desc.Width <= 0 || f->desc.Height <= 0 ||
            !decode_size_allowed(static_cast<std::uint64_t>(f->desc.Width), 1)) {
            if (error) *error = "the GIF frame has no colours or an impossible size";
            return false;
        }
        f->line.resize(static_cast<std::size_t>(f->desc.Width));
        return true;
    }

    // Reads every pass of an interlaced frame, keeping the screen rows [y0, y1) in `band`, or
    // adding every row to `scatter`.
    bool read_interlaced(Frame* f, std::uint32_t y0, std::uint32_t y1, std::uint8_t* band,
                         RgbaScatterScaler* scatter, std::string* error) const {
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        const GifImageDesc& d = f->desc;
        const std::size_t stride = static_cast<std::size_t>(width_) * 4;
        std::vector<std::uint8_t> row(scatter ? stride : 0);
        for (int p = 0; p < 4; ++p) {
            for (int y = kStart[p]; y < d.Height; y += kStep[p]) {
                const std::int64_t sy = static_cast<std::int64_t>(d.Top) + y;
                if (p == 3 && sy >= y1) break;  // the last pass need not go past the band
                if (DGifGetLine(f->file->get(), f->line.data(), d.Width) == GIF_ERROR) {
                    if (error) *error = "the GIF data is damaged or truncated";
                    return false;
                }
                if (sy < y0 || sy >= y1) continue;
                if (scatter) {
                    std::fill(row.begin(), row.end(), 0);
                    put_row(*f, row.data());
                    scatter->put(static_cast<std::uint32_t>(sy), 0, 1, row.data(), width_);
                } else {
                    put_row(*f, band + static_cast<std::size_t>(sy - y0) * stride);
                }
            }
        }
        return true;
    }

    // Writes the frame's current line into a screen row; transparent pixels stay as they are.
    void put_row(const Frame& f, std::uint8_t* row) const {
        const GifImageDesc& d = f.desc;
        for (int x = 0; x < d.Width; ++x) {
            const std::int64_t ox = static_cast<std::int64_t>(d.Left) + x;
            if (ox < 0 || ox >= width_) continue;
            const int index = f.line[static_cast<std::size_t>(x)];
            if (index == f.transparent || index >= f.map->ColorCount) continue;
            const GifColorType& c = f.map->Colors[index];
            std::uint8_t* px = row + ox * 4;
            px[0] = c.Red;
            px[1] = c.Green;
            px[2] = c.Blue;
            px[3] = 255;
        }
    }

    std::uint32_t width_ = 0, height_ = 0, frames_ = 0;
    int transparent_ = NO_TRANSPARENT_COLOR;
};

}  // namespace

std::unique_ptr<ImageDecoder> open_gif_decoder(const std::uint8_t* data, std::size_t size) {
    auto d = std::make_unique<GifDecoder>(data, size);
    if (!d->open()) return nullptr;
    return d;
}

}  // namespace gfx
