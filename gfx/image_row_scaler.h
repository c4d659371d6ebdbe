#pragma once
// Area-averaging (box) scaling of straight RGBA rows as a decoder produces them, so that a large
// image asked for at a small size is never held at full size: only the result and a few rows of
// accumulators are kept. Used by every image decoder and by the foundation's scale_rgba.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/image_decoder.h"

namespace gfx {

// The source rows [first, last] one target row or column covers, with fractional edges.
struct ScaleSpan {
    std::uint32_t first, last;
    double first_weight, last_weight;
    double weight(std::uint32_t i) const {
        return i == first ? first_weight : i == last ? last_weight : 1.0;
    }
};

// Receives the rows of a src_width x src_height image, top first, and writes them scaled to the
// target size into an RgbaImage it borrows for its lifetime. When the sizes are equal the rows
// are written straight into the image (no copy, no arithmetic). Not shared between threads.
class RgbaRowScaler {
public:
    // Allocates `out` at the target size (a 0 target side keeps the source's side), refusing
    // targets above kMaxDecodePixels and source rows wider than that. False with a reason.
    bool start(std::uint32_t src_width, std::uint32_t src_height, std::uint32_t width,
               std::uint32_t height, RgbaImage* out, std::string* error);

    // Where the next source row (src_width * 4 bytes) is to be written, then commit() it.
    std::uint8_t* row();
    void commit();
    // Copies one source row and commits it.
    void put(const std::uint8_t* rgba);

    bool scaling() const { return scaling_; }
    std::uint32_t rows_received() const { return next_src_; }
    std::uint32_t src_width() const { return src_w_; }
    std::uint32_t src_height() const { return src_h_; }

private:
    void scale_row(const std::uint8_t* rgba);

    RgbaImage* out_ = nullptr;
    std::uint32_t src_w_ = 0, src_h_ = 0, next_src_ = 0;
    bool scaling_ = false;
    std::vector<ScaleSpan> xs_, ys_;
    std::vector<std::uint8_t> scratch_;  // the row being written when scaling
    std::vector<float> mid_;             // the current row scaled horizontally, premultiplied
    // Vertical accumulators for the target rows still open, a ring indexed by target row.
    std::vector<double> acc_;
    std::vector<double> totals_;
    std::uint32_t ring_ = 1, next_out_ = 0;
};

// Box scaling of pixels that arrive in any order, as the passes of interlaced PNG and GIF files
// deliver them: each pixel is added, weighted by the area it shares with each target pixel, to
// sums kept for every target pixel (four doubles each, so 32 bytes per target pixel); finish()
// writes the averages. Equal to RgbaRowScaler's result up to its rounding of partial sums.
// Borrows the image it writes for its lifetime. Not shared between threads.
class RgbaScatterScaler {
public:
    // Whether the sums for a width x height result stay within kMaxDecodePixels * 4 bytes.
    static bool fits(std::uint32_t width, std::uint32_t height);

    // Allocates `out` and the sums; false with a reason (also when !fits()).
    bool start(std::uint32_t src_width, std::uint32_t src_height, std::uint32_t width,
               std::uint32_t height, RgbaImage* out, std::string* error);
    // Adds `count` straight RGBA pixels of source row `y` at x0, x0 + step, ...; pixels outside
    // the source are ignored.
    void put(std::uint32_t y, std::uint32_t x0, std::uint32_t step, const std::uint8_t* rgba,
             std::uint32_t count);
    // Writes the averages into the image.
    void finish();

private:
    // For each source index, the target indexes it falls in and its weight in each.
    struct Cover {
        std::vector<std::uint32_t> begin;  // per source index, into `target` and `weight`
        std::vector<std::uint32_t> target;
        std::vector<double> weight;
        std::vector<double> totals;  // per target index, the sum of its weights
        void build(std::uint32_t src, std::uint32_t dst);
    };

    RgbaImage* out_ = nullptr;
    std::uint32_t src_w_ = 0, src_h_ = 0;
    Cover xs_, ys_;
    std::vector<double> sums_;  // premultiplied R, G, B and A per target pixel
};

// The most bytes of full-size rows a decoder keeps at once when it must gather rows that arrive
// out of order (interlaced PNG and GIF) or in blocks (TIFF strips and tiles).
inline constexpr std::size_t kBandBytes = std::size_t{32} << 20;

// Rows per band for rows of `stride` bytes: a multiple of `unit` (at least one unit), about
// kBandBytes in all, never more than `height`.
std::uint32_t band_rows(std::uint32_t height, std::size_t stride, std::uint32_t unit);

// Gathers an image band by band and passes its rows on to `scaler`: `fill(y0, y1, band)` writes
// rows [y0, y1) into `band` (zeroed, rows of src_width * 4 bytes). When the scaler does not
// scale, the whole image is one band written in place. False when `fill` fails or the band
// cannot be allocated within kMaxDecodePixels.
using BandFill = std::function<bool(std::uint32_t y0, std::uint32_t y1, std::uint8_t* band)>;
bool decode_in_bands(RgbaRowScaler* scaler, std::uint32_t unit, const BandFill& fill,
                     std::string* error);

}  // namespace gfx
