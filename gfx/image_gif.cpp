// GIF decoding over giflib, record by record, so that counting frames never allocates rasters
// and only frame 0 is ever decoded (composed onto the logical screen, transparent elsewhere).
#include "gfx/image_decoder.h"

#include <gif_lib.h>

#include <cstring>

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

    bool decode_rgba(std::uint32_t, std::uint32_t, RgbaImage* out, std::string* error) override {
        GifFile f(data_, size_);
        GifFileType* gif = f.get();
        int transparent = NO_TRANSPARENT_COLOR;
        if (!gif || !seek_first_image(gif, &transparent)) {
            if (error) *error = "the GIF data cannot be read";
            return false;
        }
        const GifImageDesc& d = gif->Image;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map || d.Width <= 0 || d.Height <= 0 ||
            !decode_size_allowed(static_cast<std::uint64_t>(d.Width), d.Height)) {
            if (error) *error = "the GIF frame has no colours or an impossible size";
            return false;
        }
        if (!allocate_rgba(width_, height_, out, error)) return false;
        std::vector<GifPixelType> line(static_cast<std::size_t>(d.Width));
        static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        const int passes = d.Interlace ? 4 : 1;
        for (int p = 0; p < passes; ++p) {
            const int start = d.Interlace ? kStart[p] : 0, step = d.Interlace ? kStep[p] : 1;
            for (int y = start; y < d.Height; y += step) {
                if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
                    if (error) *error = "the GIF data is damaged or truncated";
                    return false;
                }
                put_row(line, d, y, map, transparent, out);
            }
        }
        return true;
    }

private:
    static void put_row(const std::vector<GifPixelType>& line, const GifImageDesc& d, int y,
                        const ColorMapObject* map, int transparent, RgbaImage* out) {
        const std::int64_t oy = static_cast<std::int64_t>(d.Top) + y;
        if (oy < 0 || oy >= out->height) return;
        std::uint8_t* row = out->pixels.data() + static_cast<std::size_t>(oy) * out->width * 4;
        for (int x = 0; x < d.Width; ++x) {
            const std::int64_t ox = static_cast<std::int64_t>(d.Left) + x;
            if (ox < 0 || ox >= out->width) continue;
            const int index = line[static_cast<std::size_t>(x)];
            if (index == transparent || index >= map->ColorCount) continue;
            const GifColorType& c = map->Colors[index];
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
