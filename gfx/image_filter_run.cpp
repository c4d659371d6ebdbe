// Running a filter graph: the walk over its nodes with shared results, crops, and the colour,
// blur, offset, flood, compositing, merge, tile and morphology primitives.
#include <algorithm>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "gfx/image_filter.h"
#include "gfx/image_filter_pixels.h"

namespace gfx {
namespace {

using filter_detail::clamp01;
using filter_detail::scales;

void unpremul(const float* p, float u[3]) {
    if (p[3] > 0) {
        for (int c = 0; c < 3; ++c) u[c] = clamp01(p[c] / p[3]);
    } else {
        u[0] = u[1] = u[2] = 0;
    }
}

int byte_of(float v) { return static_cast<int>(clamp01(v) * 255.f + 0.5f); }

FilterImage color_matrix(const FilterImage& in, const std::array<float, 20>& m) {
    FilterImage out(in.width, in.height);
    for (std::size_t i = 0; i < in.px.size(); i += 4) {
        float u[3];
        unpremul(&in.px[i], u);
        float a = in.px[i + 3];
        float r[4];
        for (int row = 0; row < 4; ++row) {
            const float* k = &m[row * 5];
            r[row] = clamp01(k[0] * u[0] + k[1] * u[1] + k[2] * u[2] + k[3] * a + k[4]);
        }
        for (int c = 0; c < 3; ++c) out.px[i + c] = r[c] * r[3];
        out.px[i + 3] = r[3];
    }
    return out;
}

FilterImage tables(const FilterImage& in, const std::array<std::vector<std::uint8_t>, 4>& t) {
    FilterImage out(in.width, in.height);
    for (std::size_t i = 0; i < in.px.size(); i += 4) {
        float u[3];
        unpremul(&in.px[i], u);
        float v[4] = {u[0], u[1], u[2], in.px[i + 3]};
        // Tables are A, R, G, B; pixels R, G, B, A.
        for (int c = 0; c < 4; ++c) {
            const auto& table = t[c == 3 ? 0 : c + 1];
            if (!table.empty()) v[c] = table[byte_of(v[c])] / 255.f;
        }
        for (int c = 0; c < 3; ++c) out.px[i + c] = v[c] * v[3];
        out.px[i + 3] = v[3];
    }
    return out;
}

FilterImage convert_space(const FilterImage& in, const std::array<float, 256>& table) {
    FilterImage out(in.width, in.height);
    for (std::size_t i = 0; i < in.px.size(); i += 4) {
        float a = in.px[i + 3];
        if (a <= 0) continue;
        float u[3];
        unpremul(&in.px[i], u);
        for (int c = 0; c < 3; ++c) out.px[i + c] = table[byte_of(u[c])] * a;
        out.px[i + 3] = a;
    }
    return out;
}

// One box pass along rows (horizontal) or columns: out[x] = mean of in[x - lo .. x + hi], the
// outside counting as transparent. Running sums, so the cost does not grow with the box; the
// vertical pass runs a row of sums down the image to stay in cache.
void box_pass(const FilterImage& in, FilterImage& out, int lo, int hi, bool horizontal) {
    const float scale = 1.f / static_cast<float>(lo + hi + 1);
    const int w = in.width, h = in.height;
    if (horizontal) {
        for (int y = 0; y < h; ++y) {
            const float* row = in.at(0, y);
            float* dst = out.at(0, y);
            double sum[4] = {0, 0, 0, 0};
            for (int i = 0; i <= hi - 1 && i < w; ++i) {
                for (int c = 0; c < 4; ++c) sum[c] += row[i * 4 + c];
            }
            for (int x = 0; x < w; ++x) {
                int add = x + hi, drop = x - lo - 1;
                if (add >= 0 && add < w) {
                    for (int c = 0; c < 4; ++c) sum[c] += row[add * 4 + c];
                }
                if (drop >= 0 && drop < w) {
                    for (int c = 0; c < 4; ++c) sum[c] -= row[drop * 4 + c];
                }
                for (int c = 0; c < 4; ++c) dst[x * 4 + c] = std::max(0.f, static_cast<float>(sum[c]) * scale);
            }
        }
        return;
    }
    const std::size_t n = static_cast<std::size_t>(w) * 4;
    std::vector<double> sum(n, 0.0);
    for (int i = 0; i <= hi - 1 && i < h; ++i) {
        const float* row = in.at(0, i);
        for (std::size_t k = 0; k < n; ++k) sum[k] += row[k];
    }
    for (int y = 0; y < h; ++y) {
        int add = y + hi, drop = y - lo - 1;
        if (add >= 0 && add < h) {
            const float* row = in.at(0, add);
            for (std::size_t k = 0; k < n; ++k) sum[k] += row[k];
        }
        if (drop >= 0 && drop < h) {
            const float* row = in.at(0, drop);
            for (std::size_t k = 0; k < n; ++k) sum[k] -= row[k];
        }
        float* dst = out.at(0, y);
        for (std::size_t k = 0; k < n; ++k) dst[k] = std::max(0.f, static_cast<float>(sum[k]) * scale);
    }
}

// A direct Gaussian kernel along one axis, for small deviations.
void kernel_pass(const FilterImage& in, FilterImage& out, double sigma, bool horizontal) {
    int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<float> w(static_cast<std::size_t>(2 * r + 1));
    double total = 0;
    for (int i = -r; i <= r; ++i) total += w[i + r] = static_cast<float>(std::exp(-i * i / (2 * sigma * sigma)));
    for (float& v : w) v = static_cast<float>(v / total);
    int n = horizontal ? in.width : in.height;
    int lines = horizontal ? in.height : in.width;
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < n; ++i) {
            float s[4] = {0, 0, 0, 0};
            for (int k = std::max(-r, -i); k <= r && i + k < n; ++k) {
                const float* p = horizontal ? in.at(i + k, l) : in.at(l, i + k);
                for (int c = 0; c < 4; ++c) s[c] += p[c] * w[k + r];
            }
            float* o = horizontal ? out.at(i, l) : out.at(l, i);
            for (int c = 0; c < 4; ++c) o[c] = s[c];
        }
    }
}

void blur_axis(FilterImage& img, double sigma, bool horizontal) {
    if (!(sigma > 0)) return;
    FilterImage tmp(img.width, img.height);
    if (sigma < 2) {
        kernel_pass(img, tmp, sigma, horizontal);
        img = std::move(tmp);
        return;
    }
    // Three box blurs approximate the Gaussian within a few percent.
    int d = static_cast<int>(std::floor(sigma * 3 * std::sqrt(2 * M_PI) / 4 + 0.5));
    if (d % 2 == 1) {
        int h = (d - 1) / 2;
        box_pass(img, tmp, h, h, horizontal);
        box_pass(tmp, img, h, h, horizontal);
        box_pass(img, tmp, h, h, horizontal);
    } else {
        int h = d / 2;
        box_pass(img, tmp, h, h - 1, horizontal);
        box_pass(tmp, img, h - 1, h, horizontal);
        box_pass(img, tmp, h, h, horizontal);
    }
    img = std::move(tmp);
}

FilterImage shifted(const FilterImage& in, int ox, int oy) {
    FilterImage out(in.width, in.height);
    for (int y = 0; y < in.height; ++y) {
        int sy = y - oy;
        if (sy < 0 || sy >= in.height) continue;
        for (int x = 0; x < in.width; ++x) {
            int sx = x - ox;
            if (sx < 0 || sx >= in.width) continue;
            std::copy_n(in.at(sx, sy), 4, out.at(x, y));
        }
    }
    return out;
}

void device_vector(const Matrix& m, double ux, double uy, int& ox, int& oy) {
    double x = m.a * ux + m.c * uy, y = m.b * ux + m.d * uy;
    ox = static_cast<int>(std::lround(std::clamp(x, -1e6, 1e6)));
    oy = static_cast<int>(std::lround(std::clamp(y, -1e6, 1e6)));
}

void porter_duff(const float* s, const float* d, BlendMode mode, float* o) {
    float sa = s[3], da = d[3];
    float fs = 1, fd = 1 - sa;
    switch (mode) {
        case BlendMode::src_in: fs = da; fd = 0; break;
        case BlendMode::src_out: fs = 1 - da; fd = 0; break;
        case BlendMode::src_atop: fs = da; fd = 1 - sa; break;
        case BlendMode::xor_: fs = 1 - da; fd = 1 - sa; break;
        default: break;
    }
    for (int c = 0; c < 4; ++c) o[c] = std::min(1.f, s[c] * fs + d[c] * fd);
}

// Running minimum or maximum over windows of 2r + 1 (van Herk / Gil-Werman): three comparisons
// per sample whatever the radius.
void morph_pass(FilterImage& img, int r, bool dilate, bool horizontal) {
    if (r <= 0) return;
    int n = horizontal ? img.width : img.height;
    int lines = horizontal ? img.height : img.width;
    int w = 2 * r + 1;
    auto pick = [dilate](float a, float b) { return dilate ? std::max(a, b) : std::min(a, b); };
    // Outside the image counts as transparent black.
    std::size_t len = static_cast<std::size_t>(n + 2 * r);
    std::vector<float> src(len), g(len), h(len), res(static_cast<std::size_t>(n));
    for (int l = 0; l < lines; ++l) {
        for (int c = 0; c < 4; ++c) {
            for (std::size_t i = 0; i < len; ++i) {
                int p = static_cast<int>(i) - r;
                src[i] = (p < 0 || p >= n) ? 0.f
                                          : (horizontal ? img.at(p, l) : img.at(l, p))[c];
            }
            for (std::size_t i = 0; i < len; ++i) {
                g[i] = (i % w == 0) ? src[i] : pick(g[i - 1], src[i]);
            }
            for (std::size_t k = len; k-- > 0;) {
                h[k] = (k + 1 == len || (k + 1) % w == 0) ? src[k] : pick(h[k + 1], src[k]);
            }
            for (int i = 0; i < n; ++i) {
                // Window [i, i + 2r] in padded indices.
                res[i] = pick(h[static_cast<std::size_t>(i)], g[static_cast<std::size_t>(i + 2 * r)]);
            }
            for (int i = 0; i < n; ++i) (horizontal ? img.at(i, l) : img.at(l, i))[c] = res[i];
        }
    }
}

class Runner {
public:
    Runner(const FilterImage& source, const FilterSpace& space) : source_(source), space_(space) {}

    const FilterImage& run(const FilterRef& f) {
        if (!f) return source_;
        auto it = done_.find(f.get());
        if (it != done_.end()) return *it->second;
        FilterImage out = evaluate(*f);
        if (f->cropped) crop(out, f->crop);
        store_.push_back(std::move(out));
        done_[f.get()] = &store_.back();
        return store_.back();
    }

private:
    const FilterImage& input(const ImageFilter& f, std::size_t i) {
        return run(i < f.inputs.size() ? f.inputs[i] : nullptr);
    }

    void crop(FilterImage& img, const Rect& user) {
        filter_detail::PixelBox b = filter_detail::device_box(user, space_, img.width, img.height);
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                if (x < b.x0 || x >= b.x1 || y < b.y0 || y >= b.y1) std::fill_n(img.at(x, y), 4, 0.f);
            }
        }
    }

    FilterImage evaluate(const ImageFilter& f) {
        auto [sx, sy] = scales(space_.ctm);
        switch (f.op) {
            case FilterOp::color_matrix: return color_matrix(input(f, 0), f.matrix);
            case FilterOp::table: return tables(input(f, 0), f.tables);
            case FilterOp::to_linear: return convert_space(input(f, 0), srgb_to_linear_table());
            case FilterOp::to_srgb: return convert_space(input(f, 0), linear_to_srgb_table());
            case FilterOp::blur: {
                FilterImage img = input(f, 0);
                blur_axis(img, f.x * sx, true);
                blur_axis(img, f.y * sy, false);
                return img;
            }
            case FilterOp::offset: {
                int ox = 0, oy = 0;
                device_vector(space_.ctm, f.x, f.y, ox, oy);
                return shifted(input(f, 0), ox, oy);
            }
            case FilterOp::flood: {
                FilterImage img(source_.width, source_.height);
                float a = (f.argb >> 24) / 255.f;
                float c[4] = {((f.argb >> 16) & 0xFF) / 255.f * a, ((f.argb >> 8) & 0xFF) / 255.f * a,
                              (f.argb & 0xFF) / 255.f * a, a};
                for (std::size_t i = 0; i < img.px.size(); i += 4) std::copy_n(c, 4, &img.px[i]);
                return img;
            }
            case FilterOp::blend:
            case FilterOp::arithmetic: {
                const FilterImage& fg = input(f, 0);
                const FilterImage& bg = input(f, 1);
                FilterImage out(fg.width, fg.height);
                for (std::size_t i = 0; i < out.px.size(); i += 4) {
                    if (f.op == FilterOp::blend) {
                        porter_duff(&fg.px[i], &bg.px[i], f.blend, &out.px[i]);
                        continue;
                    }
                    float r[4];
                    for (int c = 0; c < 4; ++c) {
                        double i1 = fg.px[i + c], i2 = bg.px[i + c];
                        r[c] = clamp01(static_cast<float>(f.k[0] * i1 * i2 + f.k[1] * i1 +
                                                          f.k[2] * i2 + f.k[3]));
                    }
                    for (int c = 0; c < 3; ++c) r[c] = std::min(r[c], r[3]);
                    std::copy_n(r, 4, &out.px[i]);
                }
                return out;
            }
            case FilterOp::merge: {
                FilterImage out(source_.width, source_.height);
                for (std::size_t k = 0; k < f.inputs.size(); ++k) {
                    const FilterImage& in = input(f, k);
                    for (std::size_t i = 0; i < out.px.size(); i += 4) {
                        porter_duff(&in.px[i], &out.px[i], BlendMode::src_over, &out.px[i]);
                    }
                }
                return out;
            }
            case FilterOp::tile: {
                const FilterImage& in = input(f, 0);
                FilterImage out(in.width, in.height);
                auto s = filter_detail::device_box(f.tile, space_, in.width, in.height);
                auto d = filter_detail::device_box(f.crop, space_, in.width, in.height);
                if (s.x1 <= s.x0 || s.y1 <= s.y0) return out;
                // The tile's origin stays where the source rectangle lies.
                int tw = s.x1 - s.x0, th = s.y1 - s.y0;
                for (int y = d.y0; y < d.y1; ++y) {
                    int ty = s.y0 + ((y - s.y0) % th + th) % th;
                    for (int x = d.x0; x < d.x1; ++x) {
                        int tx = s.x0 + ((x - s.x0) % tw + tw) % tw;
                        std::copy_n(in.at(tx, ty), 4, out.at(x, y));
                    }
                }
                return out;
            }
            case FilterOp::morphology: {
                FilterImage img = input(f, 0);
                auto radius = [](double v) {
                    return static_cast<int>(std::lround(std::min(v, 4096.0)));
                };
                morph_pass(img, radius(f.x * sx), f.flag, true);
                morph_pass(img, radius(f.y * sy), f.flag, false);
                return img;
            }
            case FilterOp::drop_shadow: {
                const FilterImage& in = input(f, 0);
                FilterImage shadow(in.width, in.height);
                float a = (f.argb >> 24) / 255.f;
                float c[3] = {((f.argb >> 16) & 0xFF) / 255.f, ((f.argb >> 8) & 0xFF) / 255.f,
                              (f.argb & 0xFF) / 255.f};
                for (std::size_t i = 0; i < in.px.size(); i += 4) {
                    float sa = in.px[i + 3] * a;
                    for (int k = 0; k < 3; ++k) shadow.px[i + k] = c[k] * sa;
                    shadow.px[i + 3] = sa;
                }
                blur_axis(shadow, f.x * sx, true);
                blur_axis(shadow, f.y * sy, false);
                int ox = 0, oy = 0;
                device_vector(space_.ctm, f.dx, f.dy, ox, oy);
                FilterImage out = shifted(shadow, ox, oy);
                for (std::size_t i = 0; i < out.px.size(); i += 4) {
                    porter_duff(&in.px[i], &out.px[i], BlendMode::src_over, &out.px[i]);
                }
                return out;
            }
            case FilterOp::convolve: return filter_detail::convolve(f, input(f, 0));
            case FilterOp::displacement:
                return filter_detail::displace(f, input(f, 0), input(f, 1), space_);
            case FilterOp::turbulence:
                return filter_detail::turbulence(f, source_.width, source_.height, space_);
            case FilterOp::lighting: return filter_detail::lighting(f, input(f, 0), space_);
            case FilterOp::effect: return filter_detail::effect(f, input(f, 0), space_);
        }
        return input(f, 0);
    }

    const FilterImage& source_;
    FilterSpace space_;
    std::unordered_map<const ImageFilter*, const FilterImage*> done_;
    std::deque<FilterImage> store_;
};

}  // namespace

FilterImage run_image_filter(const ImageFilter& filter, const FilterImage& source,
                             const FilterSpace& space) {
    Runner runner(source, space);
    // The graph's nodes are shared references: wrap the root without copying it.
    FilterRef root(std::shared_ptr<const ImageFilter>(), &filter);
    return runner.run(root);
}

FilterImage filter_image_from_argb(const std::uint32_t* pixels, int width, int height,
                                   int stride_bytes) {
    FilterImage out(width, height);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const unsigned char*>(pixels) + static_cast<std::size_t>(y) * stride_bytes);
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = row[x];
            float* o = out.at(x, y);
            o[0] = ((p >> 16) & 0xFF) / 255.f;
            o[1] = ((p >> 8) & 0xFF) / 255.f;
            o[2] = (p & 0xFF) / 255.f;
            o[3] = (p >> 24) / 255.f;
        }
    }
    return out;
}

void filter_image_to_argb(const FilterImage& image, std::uint32_t* pixels, int stride_bytes) {
    for (int y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixels) +
                                                     static_cast<std::size_t>(y) * stride_bytes);
        for (int x = 0; x < image.width; ++x) {
            const float* p = image.at(x, y);
            std::uint32_t a = static_cast<std::uint32_t>(byte_of(p[3]));
            auto ch = [&](float v) {
                return std::min(a, static_cast<std::uint32_t>(byte_of(v)));
            };
            row[x] = (a << 24) | (ch(p[0]) << 16) | (ch(p[1]) << 8) | ch(p[2]);
        }
    }
}

}  // namespace gfx
