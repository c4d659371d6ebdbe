// Photoshop decoding: our own reader for the merged (composite) image of a version 1 file, raw or
// PackBits-compressed, 8 or 16 bits per channel, in the bitmap, grayscale, indexed, RGB, CMYK and
// duotone modes, row by row into the scaler. Layers are not read; the composite is what the file
// shows.
#include "gfx/image_decoder.h"

#include <algorithm>

#include "gfx/byte_reader.h"
#include "gfx/cmyk_to_rgb.h"
#include "gfx/image_resources.h"
#include "gfx/image_row_scaler.h"

namespace gfx {
namespace {

enum Mode : std::uint32_t {
    kBitmap = 0, kGray = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kDuotone = 8
};

std::uint32_t base_channels(std::uint32_t mode) {
    switch (mode) {
        case kBitmap: case kGray: case kIndexed: case kDuotone: return 1;
        case kCmyk: return 4;
        default: return 3;
    }
}

// Unpacks one PackBits row of `out_len` bytes from [in, in + in_len); false when the row's
// data runs short.
bool unpack_bits(const std::uint8_t* in, std::size_t in_len, std::uint8_t* out,
                 std::size_t out_len) {
    std::size_t i = 0, o = 0;
    while (o < out_len) {
        if (i >= in_len) return false;
        const int n = static_cast<std::int8_t>(in[i++]);
        if (n >= 0) {
            const std::size_t count = static_cast<std::size_t>(n) + 1;
            if (count > in_len - i || count > out_len - o) return false;
            std::copy_n(in + i, count, out + o);
            i += count, o += count;
        } else if (n != -128) {
            const std::size_t count = static_cast<std::size_t>(1 - n);
            if (i >= in_len || count > out_len - o) return false;
            std::fill_n(out + o, count, in[i++]);
            o += count;
        }
    }
    return true;
}

class PsdDecoder final : public ImageDecoder {
public:
    PsdDecoder(const std::uint8_t* data, std::size_t size) : ImageDecoder(data, size) {}

    bool open() {
        const Bytes b{data_, size_};
        if (!b.has(0, 26) || b.be16(4) != 1) return false;
        channels_ = b.be16(12);
        height_ = b.be32(14);
        width_ = b.be32(18);
        depth_ = b.be16(22);
        mode_ = b.be16(24);
        if (channels_ < 1 || channels_ > 56 || width_ == 0 || height_ == 0) return false;
        if (width_ > 30000 || height_ > 30000) return false;
        if (!(depth_ == 8 || depth_ == 16 || (depth_ == 1 && mode_ == kBitmap))) return false;
        if (mode_ != kBitmap && mode_ != kGray && mode_ != kIndexed && mode_ != kRgb &&
            mode_ != kCmyk && mode_ != kDuotone)
            return false;
        if (channels_ < base_channels(mode_)) return false;
        // Walk the four sections: colour mode data, resources, layers, then the image data.
        const std::uint64_t color_len = b.be32(26);
        palette_at_ = 30;
        const std::uint64_t resources_at = 30 + color_len;
        if (!b.has(resources_at, 4)) return false;
        const std::uint64_t resources_len = b.be32(resources_at);
        read_icc(b, resources_at + 4, resources_len);
        const std::uint64_t layers_at = resources_at + 4 + resources_len;
        if (!b.has(layers_at, 4)) return false;
        image_at_ = layers_at + 4 + b.be32(layers_at);
        if (mode_ == kIndexed && color_len < 768) return false;
        format_.has_alpha = channels_ > base_channels(mode_);
        format_.bits_per_component = depth_;
        format_.color_model = mode_ == kCmyk                                  ? ImageColorModel::cmyk
                              : (mode_ == kGray || mode_ == kDuotone || mode_ == kBitmap)
                                  ? ImageColorModel::gray
                                  : ImageColorModel::rgb;
        return true;
    }

    ImageContainer container() const override { return ImageContainer::psd; }
    std::uint32_t frame_count() const override { return 1; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    ImagePixelFormat pixel_format() const override { return format_; }
    std::vector<std::uint8_t> icc_profile() const override { return icc_; }

    bool decode_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                     std::string* error) override {
        const std::uint32_t used = std::min(channels_, base_channels(mode_) + 1);
        PlaneRows planes;
        RgbaRowScaler scaler;
        if (!open_planes(used, &planes)) {
            if (error) *error = "the Photoshop image data is damaged, truncated or unsupported";
            return false;
        }
        if (!scaler.start(width_, height_, width, height, out, error)) return false;
        std::vector<std::uint8_t> cmyk(mode_ == kCmyk ? static_cast<std::size_t>(width_) * 4 : 0);
        for (std::uint32_t y = 0; y < height_; ++y) {
            if (!next_rows(&planes)) {
                if (error) *error = "the Photoshop image data is damaged or truncated";
                return false;
            }
            compose(planes.rows, &cmyk, scaler.row());
            scaler.commit();
        }
        return true;
    }

private:
    void read_icc(const Bytes& b, std::uint64_t at, std::uint64_t len) {
        if (at > b.size) return;
        if (len > b.size - at) len = b.size - at;
        walk_image_resources(data_ + at, static_cast<std::size_t>(len),
                             [&](const ImageResourceBlock& block) {
                                 if (block.id != 0x040f) return true;
                                 icc_.assign(block.data, block.data + block.data_size);
                                 return false;
                             });
    }

    std::size_t row_bytes() const { return (static_cast<std::size_t>(width_) * depth_ + 7) / 8; }

    // The composite's channel planes read one row at a time: for each used channel, where its
    // next row starts and (compressed) where its row lengths are.
    struct PlaneRows {
        bool packed = false;
        std::vector<std::uint64_t> data_at, counts_at;
        std::vector<std::vector<std::uint8_t>> rows;  // the current row of each channel
    };

    bool open_planes(std::uint32_t used, PlaneRows* p) const {
        const Bytes b{data_, size_};
        if (!b.has(image_at_, 2)) return false;
        const std::uint32_t compression = b.be16(image_at_);
        const std::size_t rb = row_bytes();
        const std::uint64_t plane_bytes = std::uint64_t{rb} * height_;
        const std::uint64_t at = image_at_ + 2;
        p->rows.assign(used, std::vector<std::uint8_t>(rb));
        p->data_at.assign(used, 0);
        p->counts_at.assign(used, 0);
        if (compression == 0) {
            if (!b.has(at, plane_bytes * used)) return false;
            for (std::uint32_t c = 0; c < used; ++c) p->data_at[c] = at + plane_bytes * c;
            return true;
        }
        if (compression != 1) return false;
        // All row lengths come first, channel by channel; then the rows in the same order.
        const std::uint64_t rows = std::uint64_t{height_} * channels_;
        if (!b.has(at, rows * 2)) return false;
        p->packed = true;
        std::uint64_t data_at = at + rows * 2;
        for (std::uint32_t c = 0; c < used; ++c) {
            p->counts_at[c] = at + std::uint64_t{c} * height_ * 2;
            p->data_at[c] = data_at;
            for (std::uint32_t y = 0; y < height_; ++y) data_at += b.be16(p->counts_at[c] + y * 2);
        }
        return used == 0 || b.has(p->data_at[0], data_at - p->data_at[0]);
    }

    // Reads the next row of every used channel; false when its data runs short.
    bool next_rows(PlaneRows* p) const {
        const Bytes b{data_, size_};
        const std::size_t rb = row_bytes();
        for (std::size_t c = 0; c < p->rows.size(); ++c) {
            std::uint8_t* row = p->rows[c].data();
            if (!p->packed) {
                std::copy_n(data_ + p->data_at[c], rb, row);
                p->data_at[c] += rb;
                continue;
            }
            const std::uint64_t n = b.be16(p->counts_at[c]);
            p->counts_at[c] += 2;
            if (!b.has(p->data_at[c], n) || !unpack_bits(data_ + p->data_at[c], n, row, rb))
                return false;
            p->data_at[c] += n;
        }
        return true;
    }

    // The 8-bit value at `x` of a channel row; 16-bit samples keep their high byte.
    std::uint8_t sample(const std::vector<std::uint8_t>& row, std::uint32_t x) const {
        if (depth_ == 1) return ((row[x / 8] >> (7 - x % 8)) & 1) ? 0 : 255;  // 1 is black
        return row[static_cast<std::size_t>(x) * (depth_ / 8)];
    }

    void compose(const std::vector<std::vector<std::uint8_t>>& planes,
                 std::vector<std::uint8_t>* cmyk, std::uint8_t* dst) const {
        const std::uint32_t base = base_channels(mode_);
        const bool alpha = planes.size() > base;
        if (mode_ == kCmyk) {
            for (std::uint32_t x = 0; x < width_; ++x)
                for (int c = 0; c < 4; ++c) (*cmyk)[x * 4 + c] = sample(planes[c], x);
            // Photoshop stores CMYK inverted (255 is no ink).
            cmyk_to_rgba(cmyk->data(), width_, true, icc_, dst);
        }
        for (std::uint32_t x = 0; x < width_; ++x) {
            std::uint8_t* px = dst + x * 4;
            if (mode_ == kRgb) {
                for (int c = 0; c < 3; ++c) px[c] = sample(planes[c], x);
            } else if (mode_ == kIndexed) {
                const std::uint8_t i = sample(planes[0], x);
                for (int c = 0; c < 3; ++c) px[c] = data_[palette_at_ + 256 * c + i];
            } else if (mode_ != kCmyk) {
                px[0] = px[1] = px[2] = sample(planes[0], x);
            }
            px[3] = alpha ? sample(planes[base], x) : 255;
        }
    }

    std::uint32_t width_ = 0, height_ = 0, channels_ = 0, depth_ = 0, mode_ = 0;
    std::uint64_t palette_at_ = 30, image_at_ = 0;
    ImagePixelFormat format_;
    std::vector<std::uint8_t> icc_;
};

}  // namespace

std::unique_ptr<ImageDecoder> open_psd_decoder(const std::uint8_t* data, std::size_t size) {
    auto d = std::make_unique<PsdDecoder>(data, size);
    if (!d->open()) return nullptr;
    return d;
}

}  // namespace gfx
