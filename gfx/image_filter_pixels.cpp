// The neighbourhood primitives of the filter engine (convolution, displacement, lighting from
// the surface normals of the alpha channel) and the shader effects.
#include "gfx/image_filter_pixels.h"

#include <array>

namespace gfx::filter_detail {
namespace {

int edge_index(int v, int n, FilterEdge edge) {
    if (v >= 0 && v < n) return v;
    switch (edge) {
        case FilterEdge::clamp: return std::clamp(v, 0, n - 1);
        case FilterEdge::repeat: return ((v % n) + n) % n;
        case FilterEdge::decal: return -1;
    }
    return -1;
}

using Vec3 = std::array<double, 3>;

Vec3 normalised(Vec3 v) {
    double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0) {
        for (double& c : v) c /= len;
    }
    return v;
}

double dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3 device_point(const std::array<double, 3>& p, const FilterSpace& s) {
    double x = p[0], y = p[1];
    s.ctm.map(x, y);
    auto [sx, sy] = scales(s.ctm);
    return {x - s.left, y - s.top, p[2] * (sx + sy) / 2};
}

}  // namespace

FilterImage convolve(const ImageFilter& f, const FilterImage& in) {
    FilterImage out(in.width, in.height);
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            double s[4] = {0, 0, 0, 0};
            for (int j = 0; j < f.order_y; ++j) {
                int sy = edge_index(y - f.target_y + j, in.height, f.edge);
                if (sy < 0) continue;
                for (int i = 0; i < f.order_x; ++i) {
                    int sx = edge_index(x - f.target_x + i, in.width, f.edge);
                    if (sx < 0) continue;
                    double k = f.kernel[static_cast<std::size_t>(j) * f.order_x + i];
                    const float* p = in.at(sx, sy);
                    if (f.flag) {
                        for (int c = 0; c < 4; ++c) s[c] += k * p[c];
                    } else if (p[3] > 0) {
                        for (int c = 0; c < 3; ++c) s[c] += k * (p[c] / p[3]);
                    }
                }
            }
            float* o = out.at(x, y);
            if (f.flag) {
                float a = clamp01(static_cast<float>(s[3] * f.gain + f.bias));
                for (int c = 0; c < 3; ++c) {
                    o[c] = std::clamp(static_cast<float>(s[c] * f.gain + f.bias), 0.f, a);
                }
                o[3] = a;
            } else {
                float a = in.at(x, y)[3];
                for (int c = 0; c < 3; ++c) {
                    o[c] = clamp01(static_cast<float>(s[c] * f.gain + f.bias)) * a;
                }
                o[3] = a;
            }
        }
    }
    return out;
}

FilterImage displace(const ImageFilter& f, const FilterImage& in, const FilterImage& map,
                     const FilterSpace& space) {
    FilterImage out(in.width, in.height);
    auto [sx, sy] = scales(space.ctm);
    auto channel = [](const float* p, FilterChannel c) {
        float a = p[3];
        if (c == FilterChannel::a) return a;
        float v = p[static_cast<int>(c)];
        return a > 0 ? clamp01(v / a) : 0.f;
    };
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            const float* m = map.at(x, y);
            double dx = f.scale * sx * (channel(m, f.x_channel) - 0.5);
            double dy = f.scale * sy * (channel(m, f.y_channel) - 0.5);
            double fx = std::floor(x + dx + 0.5), fy = std::floor(y + dy + 0.5);
            if (!(fx >= 0 && fx < in.width && fy >= 0 && fy < in.height)) continue;
            std::copy_n(in.at(static_cast<int>(fx), static_cast<int>(fy)), 4, out.at(x, y));
        }
    }
    return out;
}

FilterImage lighting(const ImageFilter& f, const FilterImage& in, const FilterSpace& space) {
    FilterImage out(in.width, in.height);
    int w = in.width, h = in.height;
    if (w == 0 || h == 0) return out;
    float colour[3] = {((f.argb >> 16) & 0xFF) / 255.f, ((f.argb >> 8) & 0xFF) / 255.f,
                       (f.argb & 0xFF) / 255.f};
    Vec3 light_pos{}, spot_dir{};
    Vec3 distant{};
    if (f.light == LightKind::distant) {
        double vx = f.position[0], vy = f.position[1];
        double x = space.ctm.a * vx + space.ctm.c * vy, y = space.ctm.b * vx + space.ctm.d * vy;
        double len = std::hypot(vx, vy), dlen = std::hypot(x, y);
        if (dlen > 0) {
            x *= len / dlen;
            y *= len / dlen;
        }
        distant = normalised({x, y, f.position[2]});
    } else {
        light_pos = device_point(f.position, space);
        Vec3 t = device_point(f.target, space);
        spot_dir = normalised({t[0] - light_pos[0], t[1] - light_pos[1], t[2] - light_pos[2]});
    }
    double cos_cutoff = std::cos(std::min(std::fabs(f.cutoff), 180.0) * M_PI / 180);
    auto alpha = [&](int x, int y) { return static_cast<double>(in.at(x, y)[3]); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Sobel normals; at the edges the missing neighbours drop out and the weights
            // renormalise, which gives the edge formulas of the SVG lighting model.
            int xl = std::max(x - 1, 0), xr = std::min(x + 1, w - 1);
            int yt = std::max(y - 1, 0), yb = std::min(y + 1, h - 1);
            double gx = 0, wx = 0, gy = 0, wy = 0;
            for (int r = yt; r <= yb; ++r) {
                double k = r == y ? 2 : 1;
                gx += k * (alpha(xr, r) - alpha(xl, r));
                wx += k;
            }
            for (int c = xl; c <= xr; ++c) {
                double k = c == x ? 2 : 1;
                gy += k * (alpha(c, yb) - alpha(c, yt));
                wy += k;
            }
            double nx = xr > xl ? -f.surface_scale * gx * 2 / (wx * (xr - xl)) : 0;
            double ny = yb > yt ? -f.surface_scale * gy * 2 / (wy * (yb - yt)) : 0;
            Vec3 n = normalised({nx, ny, 1});
            Vec3 l = distant;
            float lc[3] = {colour[0], colour[1], colour[2]};
            if (f.light != LightKind::distant) {
                double z = f.surface_scale * alpha(x, y);
                l = normalised({light_pos[0] - x, light_pos[1] - y, light_pos[2] - z});
                if (f.light == LightKind::spot) {
                    double m = -dot(l, spot_dir);
                    double k = 0;
                    if (m > 0 && (f.cutoff >= 180 || m >= cos_cutoff)) k = std::pow(m, f.falloff);
                    for (float& c : lc) c = static_cast<float>(c * k);
                }
            }
            float* o = out.at(x, y);
            if (!f.flag) {
                double k = f.constant * dot(n, l);
                for (int c = 0; c < 3; ++c) o[c] = clamp01(static_cast<float>(k * lc[c]));
                o[3] = 1;
            } else {
                Vec3 hv = normalised({l[0], l[1], l[2] + 1});
                double nh = dot(n, hv);
                double k = nh > 0 ? f.constant * std::pow(nh, f.exponent) : 0;
                float m = 0;
                for (int c = 0; c < 3; ++c) {
                    o[c] = clamp01(static_cast<float>(k * lc[c]));
                    m = std::max(m, o[c]);
                }
                o[3] = m;
            }
        }
    }
    return out;
}

FilterImage effect(const ImageFilter& f, const FilterImage& in, const FilterSpace& space) {
    FilterImage out(in.width, in.height);
    Matrix inverse;
    if (!space.ctm.invert(inverse)) return out;
    for (int y = 0; y < in.height; ++y) {
        for (int x = 0; x < in.width; ++x) {
            const float* p = in.at(x, y);
            if (p[3] <= 0) continue;
            double ux = x + space.left + 0.5, uy = y + space.top + 0.5;
            inverse.map(ux, uy);
            float u[3] = {clamp01(p[0] / p[3]), clamp01(p[1] / p[3]), clamp01(p[2] / p[3])};
            shader_effect_pixel(f, u, p[3], ux, uy, out.at(x, y));
        }
    }
    return out;
}

}  // namespace gfx::filter_detail

namespace gfx {

void shader_effect_pixel(const ImageFilter& f, const float u[3], float a, double px, double py,
                         float out[4]) {
    using filter_detail::clamp01;
    if (a <= 0) {
        std::fill_n(out, 4, 0.f);
        return;
    }
    float l = 0.2126f * u[0] + 0.7152f * u[1] + 0.0722f * u[2];
    switch (f.effect) {
        case ShaderEffectKind::duotone:
            for (int c = 0; c < 3; ++c) {
                out[c] = (f.colour_a[c] + (f.colour_b[c] - f.colour_a[c]) * l) * a;
            }
            out[3] = a;
            return;
        case ShaderEffectKind::grain: {
            double d = (px + f.seed) * 12.9898 + (py + 1.7 * f.seed) * 78.233;
            double s = std::sin(d) * 43758.5453;
            double n = s - std::floor(s);
            for (int c = 0; c < 3; ++c) {
                out[c] = clamp01(static_cast<float>(u[c] + (n - 0.5) * f.amount)) * a;
            }
            out[3] = a;
            return;
        }
        case ShaderEffectKind::halftone: {
            double rx = px * f.dir[0] + py * f.dir[1];
            double ry = -px * f.dir[1] + py * f.dir[0];
            auto fract = [](double v) { return v - std::floor(v); };
            double gx = fract(rx / f.cell) - 0.5, gy = fract(ry / f.cell) - 0.5;
            double d = 2 * std::hypot(gx, gy);
            double radius = std::sqrt(std::clamp(1.0 - l, 0.0, 1.0));
            double e0 = radius - 0.12, e1 = radius + 0.12;
            double t = std::clamp((d - e0) / (e1 - e0), 0.0, 1.0);
            double coverage = 1 - t * t * (3 - 2 * t);
            float oa = static_cast<float>(a * coverage);
            for (int c = 0; c < 3; ++c) out[c] = f.colour_a[c] * oa;
            out[3] = oa;
            return;
        }
        case ShaderEffectKind::none: break;
    }
    for (int c = 0; c < 3; ++c) out[c] = u[c] * a;
    out[3] = a;
}

}  // namespace gfx
