// Box scaling of RGBA rows as they arrive: each source row is averaged horizontally into
// premultiplied floats, then added with its vertical weight to the one or two target rows it
// covers; a target row is written out when its last source row has arrived.
#include "gfx/image_row_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace gfx {

namespace {

std::vector<ScaleSpan> spans(std::uint32_t src, std::uint32_t dst) {
    std::vector<ScaleSpan> out(dst);
    const double step = static_cast<double>(src) / dst;
    for (std::uint32_t i = 0; i < dst; ++i) {
        const double b = i * step, e = std::min<double>(src, (i + 1) * step);
        ScaleSpan s;
        s.first = static_cast<std::uint32_t>(b);
        s.last = std::min<std::uint32_t>(src - 1, static_cast<std::uint32_t>(std::ceil(e)) - 1);
        s.first_weight = std::min<double>(s.first + 1, e) - b;
        s.last_weight = s.last == s.first ? s.first_weight : e - s.last;
        out[i] = s;
    }
    return out;
}

// One target pixel from its premultiplied sums R, G, B, A and the total weight behind them.
void write_average(const double* acc, double total, std::uint8_t* o) {
    const double a = acc[3] / total;
    for (int c = 0; c < 3; ++c)
        o[c] = a > 0 ? static_cast<std::uint8_t>(std::clamp(std::lround(acc[c] / acc[3]), 0L, 255L))
                     : 0;
    o[3] = static_cast<std::uint8_t>(std::clamp(std::lround(a), 0L, 255L));
}

bool out_of_memory(RgbaImage* out, std::string* error) {
    out->pixels.clear();
    if (error) *error = "not enough memory to decode the image";
    return false;
}

}  // namespace

bool RgbaRowScaler::start(std::uint32_t src_width, std::uint32_t src_height, std::uint32_t width,
                          std::uint32_t height, RgbaImage* out, std::string* error) {
    if (width == 0) width = src_width;
    if (height == 0) height = src_height;
    if (!decode_size_allowed(src_width, 1) || src_height == 0) {
        if (error) *error = "the image is too large to decode";
        return false;
    }
    if (!allocate_rgba(width, height, out, error)) return false;
    out_ = out;
    src_w_ = src_width, src_h_ = src_height, next_src_ = 0, next_out_ = 0;
    scaling_ = width != src_width || height != src_height;
    if (!scaling_) return true;
    try {
        xs_ = spans(src_width, width);
        ys_ = spans(src_height, height);
        // The most target rows one source row can be open in at once.
        std::uint32_t lo = 0;
        ring_ = 1;
        for (std::uint32_t y = 0; y < height; ++y) {
            while (ys_[lo].last < ys_[y].first) ++lo;
            ring_ = std::max(ring_, y - lo + 1);
        }
        scratch_.assign(static_cast<std::size_t>(src_width) * 4, 0);
        mid_.assign(static_cast<std::size_t>(width) * 4, 0.0f);
        acc_.assign(static_cast<std::size_t>(ring_) * width * 4, 0.0);
        totals_.assign(ring_, 0.0);
    } catch (const std::bad_alloc&) {
        return out_of_memory(out, error);
    }
    return true;
}

std::uint8_t* RgbaRowScaler::row() {
    if (scaling_) return scratch_.data();
    return out_->pixels.data() + static_cast<std::size_t>(next_src_) * src_w_ * 4;
}

void RgbaRowScaler::commit() {
    if (next_src_ >= src_h_) return;
    if (scaling_) scale_row(scratch_.data());
    ++next_src_;
}

void RgbaRowScaler::put(const std::uint8_t* rgba) {
    if (next_src_ >= src_h_) return;
    if (scaling_)
        scale_row(rgba);
    else
        std::memcpy(row(), rgba, static_cast<std::size_t>(src_w_) * 4);
    ++next_src_;
}

void RgbaRowScaler::scale_row(const std::uint8_t* rgba) {
    const std::uint32_t width = out_->width, j = next_src_;
    for (std::uint32_t x = 0; x < width; ++x) {
        const ScaleSpan& s = xs_[x];
        double acc[4] = {0, 0, 0, 0}, total = 0;
        for (std::uint32_t i = s.first; i <= s.last; ++i) {
            const double w = s.weight(i);
            const std::uint8_t* p = rgba + static_cast<std::size_t>(i) * 4;
            const double a = p[3] * w;
            acc[0] += p[0] * a, acc[1] += p[1] * a, acc[2] += p[2] * a, acc[3] += a;
            total += w;
        }
        for (int c = 0; c < 4; ++c) mid_[x * 4 + c] = static_cast<float>(acc[c] / total);
    }
    for (std::uint32_t y = next_out_; y < out_->height && ys_[y].first <= j; ++y) {
        const ScaleSpan& s = ys_[y];
        double* acc = acc_.data() + static_cast<std::size_t>(y % ring_) * width * 4;
        double& total = totals_[y % ring_];
        if (j == s.first) {
            std::fill_n(acc, static_cast<std::size_t>(width) * 4, 0.0);
            total = 0;
        }
        const double w = s.weight(j);
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * 4; i < n; ++i)
            acc[i] += mid_[i] * w;
        total += w;
        if (j == s.last) {
            std::uint8_t* o = out_->pixels.data() + static_cast<std::size_t>(y) * width * 4;
            for (std::uint32_t x = 0; x < width; ++x) write_average(acc + x * 4, total, o + x * 4);
        }
    }
    while (next_out_ < out_->height && ys_[next_out_].last <= j) ++next_out_;
}

bool RgbaScatterScaler::fits(std::uint32_t width, std::uint32_t height) {
    return std::uint64_t{width} * height * 4 * sizeof(double) <= kMaxDecodePixels * 4;
}

void RgbaScatterScaler::Cover::build(std::uint32_t src, std::uint32_t dst) {
    const std::vector<ScaleSpan> s = spans(src, dst);
    std::vector<std::uint32_t> count(src, 0);
    for (const ScaleSpan& t : s)
        for (std::uint32_t i = t.first; i <= t.last; ++i) ++count[i];
    begin.assign(src + 1, 0);
    for (std::uint32_t i = 0; i < src; ++i) begin[i + 1] = begin[i] + count[i];
    target.assign(begin[src], 0);
    weight.assign(begin[src], 0.0);
    totals.assign(dst, 0.0);
    std::vector<std::uint32_t> fill(begin.begin(), begin.end() - 1);
    for (std::uint32_t d = 0; d < dst; ++d)
        for (std::uint32_t i = s[d].first; i <= s[d].last; ++i) {
            target[fill[i]] = d;
            weight[fill[i]++] = s[d].weight(i);
            totals[d] += s[d].weight(i);
        }
}

bool RgbaScatterScaler::start(std::uint32_t src_width, std::uint32_t src_height,
                              std::uint32_t width, std::uint32_t height, RgbaImage* out,
                              std::string* error) {
    if (width == 0) width = src_width;
    if (height == 0) height = src_height;
    if (!fits(width, height) || !allocate_rgba(width, height, out, error)) {
        if (error && error->empty()) *error = "the image is too large to decode";
        return false;
    }
    out_ = out;
    src_w_ = src_width, src_h_ = src_height;
    try {
        xs_.build(src_width, width);
        ys_.build(src_height, height);
        sums_.assign(static_cast<std::size_t>(width) * height * 4, 0.0);
    } catch (const std::bad_alloc&) {
        return out_of_memory(out, error);
    }
    return true;
}

void RgbaScatterScaler::put(std::uint32_t y, std::uint32_t x0, std::uint32_t step,
                            const std::uint8_t* rgba, std::uint32_t count) {
    if (y >= src_h_) return;
    const std::size_t width = out_->width;
    for (std::uint32_t r = ys_.begin[y]; r < ys_.begin[y + 1]; ++r) {
        double* row = sums_.data() + ys_.target[r] * width * 4;
        const double wy = ys_.weight[r];
        std::uint64_t x = x0;
        for (std::uint32_t i = 0; i < count && x < src_w_; ++i, x += step) {
            const std::uint8_t* p = rgba + static_cast<std::size_t>(i) * 4;
            if (p[3] == 0) continue;
            for (std::uint32_t c = xs_.begin[x]; c < xs_.begin[x + 1]; ++c) {
                const double a = p[3] * (xs_.weight[c] * wy);
                double* acc = row + xs_.target[c] * 4;
                acc[0] += p[0] * a, acc[1] += p[1] * a, acc[2] += p[2] * a, acc[3] += a;
            }
        }
    }
}

void RgbaScatterScaler::finish() {
    const std::uint32_t width = out_->width, height = out_->height;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            write_average(sums_.data() + i, xs_.totals[x] * ys_.totals[y],
                          out_->pixels.data() + i);
        }
}

std::uint32_t band_rows(std::uint32_t height, std::size_t stride, std::uint32_t unit) {
    unit = std::max<std::uint32_t>(unit, 1);
    const std::size_t fit = stride ? kBandBytes / stride : height;
    const std::size_t units = std::max<std::size_t>(1, fit / unit);
    return static_cast<std::uint32_t>(std::min<std::size_t>(height, units * unit));
}

bool decode_in_bands(RgbaRowScaler* scaler, std::uint32_t unit, const BandFill& fill,
                     std::string* error) {
    const std::uint32_t w = scaler->src_width(), h = scaler->src_height();
    if (!scaler->scaling()) {
        // Rows of the unscaled image lie one after another in the result.
        if (!fill(0, h, scaler->row())) return false;
        for (std::uint32_t y = 0; y < h; ++y) scaler->commit();
        return true;
    }
    const std::size_t stride = static_cast<std::size_t>(w) * 4;
    const std::uint32_t rows = band_rows(h, stride, unit);
    std::vector<std::uint8_t> band;
    if (!decode_size_allowed(w, rows)) {
        if (error) *error = "the image is too large to decode";
        return false;
    }
    try {
        band.resize(stride * rows);
    } catch (const std::bad_alloc&) {
        if (error) *error = "not enough memory to decode the image";
        return false;
    }
    for (std::uint32_t y0 = 0; y0 < h; y0 += rows) {
        const std::uint32_t y1 = std::min(h, y0 + rows);
        std::fill(band.begin(), band.end(), 0);
        if (!fill(y0, y1, band.data())) return false;
        for (std::uint32_t y = y0; y < y1; ++y) scaler->put(band.data() + (y - y0) * stride);
    }
    return true;
}

}  // namespace gfx
