// Turbulence and fractal noise by the reference algorithm of SVG 1.1 (lattice gradients from
// its seeded generator, optional stitching), evaluated at each pixel centre in user space.
#include <array>

#include "gfx/image_filter_pixels.h"

namespace gfx::filter_detail {
namespace {

constexpr int kB = 0x100;
constexpr int kBM = 0xff;
constexpr int kPerlinN = 0x1000;
constexpr long kRandM = 2147483647;
constexpr long kRandA = 16807;
constexpr long kRandQ = 127773;
constexpr long kRandR = 2836;

struct Stitch {
    int width = 0, height = 0, wrap_x = 0, wrap_y = 0;
};

class Noise {
public:
    explicit Noise(long seed) {
        if (seed <= 0) seed = -(seed % (kRandM - 1)) + 1;
        if (seed > kRandM - 1) seed = kRandM - 1;
        int i = 0, j = 0, k = 0;
        for (k = 0; k < 4; ++k) {
            for (i = 0; i < kB; ++i) {
                lattice_[i] = i;
                for (j = 0; j < 2; ++j) {
                    seed = random(seed);
                    gradient_[k][i][j] = static_cast<double>((seed % (kB + kB)) - kB) / kB;
                }
                double s = std::sqrt(gradient_[k][i][0] * gradient_[k][i][0] +
                                     gradient_[k][i][1] * gradient_[k][i][1]);
                if (s > 0) {
                    gradient_[k][i][0] /= s;
                    gradient_[k][i][1] /= s;
                }
            }
        }
        while (--i) {
            k = lattice_[i];
            seed = random(seed);
            j = static_cast<int>(seed % kB);
            lattice_[i] = lattice_[j];
            lattice_[j] = k;
        }
        for (i = 0; i < kB + 2; ++i) {
            lattice_[kB + i] = lattice_[i];
            for (k = 0; k < 4; ++k) {
                for (j = 0; j < 2; ++j) gradient_[k][kB + i][j] = gradient_[k][i][j];
            }
        }
    }

    double turbulence(int channel, double px, double py, double fx, double fy, int octaves,
                      bool fractal, const Rect* tile) const {
        Stitch stitch;
        const Stitch* st = nullptr;
        if (tile) {
            double tw = tile->right - tile->left, th = tile->bottom - tile->top;
            if (fx != 0) {
                double lo = std::floor(tw * fx) / tw, hi = std::ceil(tw * fx) / tw;
                fx = (lo > 0 && fx / lo < hi / fx) ? lo : hi;
            }
            if (fy != 0) {
                double lo = std::floor(th * fy) / th, hi = std::ceil(th * fy) / th;
                fy = (lo > 0 && fy / lo < hi / fy) ? lo : hi;
            }
            stitch.width = static_cast<int>(tw * fx + 0.5);
            stitch.wrap_x = static_cast<int>(tile->left * fx + kPerlinN + stitch.width);
            stitch.height = static_cast<int>(th * fy + 0.5);
            stitch.wrap_y = static_cast<int>(tile->top * fy + kPerlinN + stitch.height);
            st = &stitch;
        }
        double sum = 0, ratio = 1;
        double vx = px * fx, vy = py * fy;
        for (int o = 0; o < octaves; ++o) {
            double n = noise2(channel, vx, vy, st);
            sum += (fractal ? n : std::fabs(n)) / ratio;
            vx *= 2;
            vy *= 2;
            ratio *= 2;
            if (st) {
                stitch.width *= 2;
                stitch.wrap_x = 2 * stitch.wrap_x - kPerlinN;
                stitch.height *= 2;
                stitch.wrap_y = 2 * stitch.wrap_y - kPerlinN;
            }
        }
        return sum;
    }

private:
    static long random(long seed) {
        long r = kRandA * (seed % kRandQ) - kRandR * (seed / kRandQ);
        if (r <= 0) r += kRandM;
        return r;
    }

    double noise2(int channel, double x, double y, const Stitch* st) const {
        auto s_curve = [](double t) { return t * t * (3. - 2. * t); };
        auto lerp = [](double t, double a, double b) { return a + t * (b - a); };
        double t = x + kPerlinN;
        // Coordinates far beyond the lattice wrap anyway; keep the integer part representable.
        t = std::fmod(t, 1 << 30);
        int bx0 = static_cast<int>(t) & kBM;
        int bx1 = (bx0 + 1) & kBM;
        double rx0 = t - static_cast<long long>(t), rx1 = rx0 - 1.0;
        t = std::fmod(y + kPerlinN, 1 << 30);
        int by0 = static_cast<int>(t) & kBM;
        int by1 = (by0 + 1) & kBM;
        double ry0 = t - static_cast<long long>(t), ry1 = ry0 - 1.0;
        if (st) {
            if (bx0 >= st->wrap_x) bx0 -= st->width;
            if (bx1 >= st->wrap_x) bx1 -= st->width;
            if (by0 >= st->wrap_y) by0 -= st->height;
            if (by1 >= st->wrap_y) by1 -= st->height;
        }
        bx0 &= kBM;
        bx1 &= kBM;
        by0 &= kBM;
        by1 &= kBM;
        int i = lattice_[bx0], j = lattice_[bx1];
        int b00 = lattice_[i + by0], b10 = lattice_[j + by0];
        int b01 = lattice_[i + by1], b11 = lattice_[j + by1];
        double sx = s_curve(rx0), sy = s_curve(ry0);
        const auto& g = gradient_[channel];
        double u = rx0 * g[b00][0] + ry0 * g[b00][1];
        double v = rx1 * g[b10][0] + ry0 * g[b10][1];
        double a = lerp(sx, u, v);
        u = rx0 * g[b01][0] + ry1 * g[b01][1];
        v = rx1 * g[b11][0] + ry1 * g[b11][1];
        double b = lerp(sx, u, v);
        return lerp(sy, a, b);
    }

    std::array<int, kB + kB + 2> lattice_{};
    std::array<std::array<std::array<double, 2>, kB + kB + 2>, 4> gradient_{};
};

}  // namespace

FilterImage turbulence(const ImageFilter& f, int width, int height, const FilterSpace& space) {
    FilterImage out(width, height);
    Matrix inverse;
    if (!space.ctm.invert(inverse)) return out;
    Noise noise(static_cast<long>(std::clamp(std::round(f.seed), -2e9, 2e9)));
    PixelBox box{0, 0, width, height};
    if (f.cropped) box = device_box(f.crop, space, width, height);
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            double ux = x + space.left + 0.5, uy = y + space.top + 0.5;
            inverse.map(ux, uy);
            float v[4];
            for (int c = 0; c < 4; ++c) {
                double n = noise.turbulence(c, ux, uy, f.x, f.y, f.octaves, f.flag,
                                            f.stitch ? &f.tile : nullptr);
                if (f.flag) n = (n + 1) / 2;
                v[c] = clamp01(static_cast<float>(n));
            }
            float* o = out.at(x, y);
            for (int c = 0; c < 3; ++c) o[c] = v[c] * v[3];
            o[3] = v[3];
        }
    }
    return out;
}

}  // namespace gfx::filter_detail
