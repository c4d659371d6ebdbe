// BMP decoding: our own reader for the uncompressed Windows bitmap layouts (1, 4, 8, 16, 24 and
// 32 bits, with or without bit-field masks, bottom-up or top-down), row by row into the scaler.
// Compressed (RLE) bitmaps are refused.
#include "gfx/image_decoder.h"

#include <algorithm>
#include <bit>

#include "gfx/byte_reader.h"
#include "gfx/image_row_scaler.h"

namespace gfx {
namespace {

constexpr std::uint32_t kRgb = 0, kBitfields = 3, kAlphaBitfields = 6;

// One channel of a bit-field pixel: its mask, shift and width, scaled to 8 bits on read.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    explicit Channel(std::uint32_t m = 0) : mask(m) {
        if (!m) return;
        shift = std::countr_zero(m);
        bits = std::popcount(m >> shift);
    }
    std::uint8_t read(std::uint32_t px, std::uint8_t absent) const {
        if (!mask) return absent;
        std::uint32_t v = (px & mask) >> shift;
        std::uint32_t max = bits >= 32 ? 0xffffffffu : ((1u << bits) - 1);
        return static_cast<std::uint8_t>((static_cast<std::uint64_t>(v) * 255 + max / 2) / max);
    }
};

class BmpDecoder final : public ImageDecoder {
public:
    BmpDecoder(const std::uint8_t* data, std::size_t size) : ImageDecoder(data, size) {}

    bool open() {
        const Bytes b{data_, size_};
        if (!b.has(0, 26)) return false;
        pixel_offset_ = b.le32(10);
        header_size_ = b.le32(14);
        std::int64_t h = 0;
        if (header_size_ == 12) {
            width_ = b.le16(18);
            h = b.le16(20);
            bpp_ = b.le16(24);
            palette_entry_ = 3;
        } else if (header_size_ >= 40 && b.has(14, header_size_)) {
            width_ = b.le32(18);
            h = static_cast<std::int32_t>(b.le32(22));
            bpp_ = b.le16(28);
            compression_ = b.le32(30);
            colors_used_ = b.le32(46);
            palette_entry_ = 4;
        } else {
            return false;
        }
        if (static_cast<std::int32_t>(width_) <= 0 || h == 0 || h == INT32_MIN) return false;
        top_down_ = h < 0;
        height_ = static_cast<std::uint32_t>(top_down_ ? -h : h);
        if (compression_ != kRgb && compression_ != kBitfields && compression_ != kAlphaBitfields)
            return false;
        if (bpp_ != 1 && bpp_ != 4 && bpp_ != 8 && bpp_ != 16 && bpp_ != 24 && bpp_ != 32)
            return false;
        std::uint64_t masks_at = 14 + std::uint64_t{header_size_};
        if (compression_ != kRgb) {
            if (bpp_ != 16 && bpp_ != 32) return false;
            // Masks sit inside a v3+ header, or right after a 40-byte one.
            const std::uint64_t at = header_size_ >= 52 ? 54 : masks_at;
            red_ = Channel(b.le32(at));
            green_ = Channel(b.le32(at + 4));
            blue_ = Channel(b.le32(at + 8));
            if (header_size_ >= 56 || compression_ == kAlphaBitfields)
                alpha_ = Channel(b.le32(at + 12));
            if (header_size_ < 52) masks_at += compression_ == kAlphaBitfields ? 16 : 12;
        } else if (bpp_ == 16) {
            red_ = Channel(0x7c00), green_ = Channel(0x03e0), blue_ = Channel(0x001f);
        } else if (bpp_ == 32) {
            red_ = Channel(0xff0000), green_ = Channel(0xff00), blue_ = Channel(0xff);
        }
        palette_at_ = masks_at;
        format_.has_alpha = alpha_.mask != 0;
        format_.bits_per_component = bpp_ <= 8 ? bpp_ : bpp_ == 16 ? 5 : 8;
        return true;
    }

    ImageContainer container() const override { return ImageContainer::bmp; }
    std::uint32_t frame_count() const override { return 1; }
    std::uint32_t width() const override { return width_; }
    std::uint32_t height() const override { return height_; }
    ImagePixelFormat pixel_format() const override { return format_; }
    std::vector<std::uint8_t> icc_profile() const override { return {}; }

    bool decode_rgba(std::uint32_t width, std::uint32_t height, RgbaImage* out,
                     std::string* error) override {
        const Bytes b{data_, size_};
        const std::uint64_t stride = (std::uint64_t{width_} * bpp_ + 31) / 32 * 4;
        if (!b.has(pixel_offset_, stride * height_)) {
            if (error) *error = "the BMP pixel data is truncated";
            return false;
        }
        std::uint64_t palette_count = colors_used_ ? colors_used_ : (bpp_ <= 8 ? 1u << bpp_ : 0);
        // Writers often store fewer colours than the depth allows without saying so; the table
        // ends where the pixels begin. Indexes past its end read as black.
        if (pixel_offset_ > palette_at_)
            palette_count = std::min<std::uint64_t>(palette_count,
                                                    (pixel_offset_ - palette_at_) / palette_entry_);
        if (bpp_ <= 8 && (palette_count == 0 || palette_count > 256 ||
                          !b.has(palette_at_, palette_count * palette_entry_))) {
            if (error) *error = "the BMP colour table is truncated";
            return false;
        }
        RgbaRowScaler scaler;
        if (!scaler.start(width_, height_, width, height, out, error)) return false;
        for (std::uint32_t y = 0; y < height_; ++y) {
            const std::uint32_t src_row = top_down_ ? y : height_ - 1 - y;
            const std::uint64_t row = pixel_offset_ + stride * src_row;
            std::uint8_t* dst = scaler.row();
            for (std::uint32_t x = 0; x < width_; ++x, dst += 4)
                put_pixel(b, row, x, static_cast<std::uint32_t>(palette_count), dst);
            scaler.commit();
        }
        return true;
    }

private:
    void put_pixel(const Bytes& b, std::uint64_t row, std::uint32_t x, std::uint32_t palette_count,
                   std::uint8_t* dst) const {
        if (bpp_ <= 8) {
            const std::uint64_t bit = std::uint64_t{x} * bpp_;
            const std::uint32_t byte = b.u8(row + bit / 8);
            const std::uint32_t index = (byte >> (8 - bpp_ - bit % 8)) & ((1u << bpp_) - 1);
            const std::uint64_t e = palette_at_ + std::uint64_t{index} * palette_entry_;
            const bool in = index < palette_count;
            dst[0] = in ? static_cast<std::uint8_t>(b.u8(e + 2)) : 0;
            dst[1] = in ? static_cast<std::uint8_t>(b.u8(e + 1)) : 0;
            dst[2] = in ? static_cast<std::uint8_t>(b.u8(e)) : 0;
            dst[3] = 255;
        } else if (bpp_ == 24) {
            const std::uint64_t p = row + std::uint64_t{x} * 3;
            dst[0] = static_cast<std::uint8_t>(b.u8(p + 2));
            dst[1] = static_cast<std::uint8_t>(b.u8(p + 1));
            dst[2] = static_cast<std::uint8_t>(b.u8(p));
            dst[3] = 255;
        } else {
            const std::uint32_t px =
                bpp_ == 16 ? b.le16(row + std::uint64_t{x} * 2) : b.le32(row + std::uint64_t{x} * 4);
            dst[0] = red_.read(px, 0);
            dst[1] = green_.read(px, 0);
            dst[2] = blue_.read(px, 0);
            dst[3] = alpha_.read(px, 255);
        }
    }

    std::uint32_t width_ = 0, height_ = 0, bpp_ = 0, compression_ = kRgb, colors_used_ = 0;
    std::uint32_t pixel_offset_ = 0, header_size_ = 0, palette_entry_ = 4;
    std::uint64_t palette_at_ = 0;
    bool top_down_ = false;
    Channel red_, green_, blue_, alpha_;
    ImagePixelFormat format_;
};

}  // namespace

std::unique_ptr<ImageDecoder> open_bmp_decoder(const std::uint8_t* data, std::size_t size) {
    auto d = std::make_unique<BmpDecoder>(data, size);
    if (!d->open()) return nullptr;
    return d;
}

}  // namespace gfx
