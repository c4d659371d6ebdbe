// The mesh rasteriser: patches halved until each piece is about a pixel, plotted into an
// unpremultiplied buffer at one pixel per user unit (capped), and the paint that draws a mesh
// in either form.
#include <algorithm>
#include <cmath>

#include "gfx/mesh_shader.h"
#include "render/mesh_gradients.h"
#include "render/render_context.h"

namespace svgscene {
namespace {

using Color = std::array<double, 4>;
using Curve = std::array<Point, 4>;
using Patch = std::array<Curve, 4>;  // rows of control points, top to bottom

// Halving beyond this depth stops: 2^16 pieces per side is finer than a pixel of any capped
// raster for every patch whose control points lie near it.
constexpr int kMaxDepth = 16;

Color mean(const Color& a, const Color& b) {
    return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2, (a[3] + b[3]) / 2};
}

Point mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

void split(const Curve& q, Curve& first, Curve& second) {
    Point ab = mid(q[0], q[1]), bc = mid(q[1], q[2]), cd = mid(q[2], q[3]);
    Point abc = mid(ab, bc), bcd = mid(bc, cd), m = mid(abc, bcd);
    first = {q[0], ab, abc, m};
    second = {m, bcd, cd, q[3]};
}

class Plotter {
public:
    Plotter(int w, int h) : w_(w), h_(h), bytes_(static_cast<std::size_t>(w) * h * 4, 0) {}

    void patch(const Patch& p, const Color& c00, const Color& c01, const Color& c10,
               const Color& c11, int depth) {
        if (outside(p)) return;
        double m = 0;
        for (int b = 0; b < 4; ++b) {
            Curve column = {p[0][b], p[1][b], p[2][b], p[3][b]};
            m = std::max(m, patch_curve_measure(column));
        }
        if (m > 2 && depth < kMaxDepth) {
            Patch upper, lower;
            for (int b = 0; b < 4; ++b) {
                Curve column = {p[0][b], p[1][b], p[2][b], p[3][b]}, top, bottom;
                split(column, top, bottom);
                for (int r = 0; r < 4; ++r) {
                    upper[r][b] = top[r];
                    lower[r][b] = bottom[r];
                }
            }
            Color l = mean(c00, c10), r = mean(c01, c11);
            patch(upper, c00, c01, l, r, depth + 1);
            patch(lower, l, r, c10, c11, depth + 1);
            return;
        }
        curve(p[0], c00, c01, 0);
    }

    std::vector<std::uint8_t>& bytes() { return bytes_; }

private:
    // Every control point beyond one side of the raster: nothing of the piece lands on it.
    template <typename Points>
    bool all_outside(const Points& pts) const {
        bool left = true, right = true, top = true, bottom = true;
        for (const Point& q : pts) {
            left = left && q.x < -1;
            right = right && q.x > w_ + 1;
            top = top && q.y < -1;
            bottom = bottom && q.y > h_ + 1;
        }
        return left || right || top || bottom;
    }

    bool outside(const Patch& p) const {
        std::array<Point, 16> pts;
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) pts[r * 4 + c] = p[r][c];
        }
        return all_outside(pts);
    }

    void curve(const Curve& q, const Color& ca, const Color& cb, int depth) {
        if (all_outside(q)) return;
        if (patch_curve_measure(q) > 2 && depth < kMaxDepth) {
            Curve a, b;
            split(q, a, b);
            Color m = mean(ca, cb);
            curve(a, ca, m, depth + 1);
            curve(b, m, cb, depth + 1);
            return;
        }
        auto half_up = [](double v) {
            double f = std::floor(v);
            return f + (v - f >= 0.5 ? 1 : 0);
        };
        double x = half_up(q[0].x), y = half_up(q[0].y);
        if (!(x >= 0 && x < w_ && y >= 0 && y < h_)) return;
        std::size_t at = (static_cast<std::size_t>(y) * w_ + static_cast<std::size_t>(x)) * 4;
        for (int k = 0; k < 4; ++k) {
            bytes_[at + k] = static_cast<std::uint8_t>(std::clamp(std::floor(ca[k] + 0.5), 0.0, 255.0));
        }
    }

    int w_, h_;
    std::vector<std::uint8_t> bytes_;
};

std::uint32_t to_argb(const Color& c) {
    auto ch = [](double v) {
        return static_cast<std::uint32_t>(std::clamp(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5), 0.0, 255.0));
    };
    return (ch(c[3]) << 24) | (ch(c[0]) << 16) | (ch(c[1]) << 8) | ch(c[2]);
}

}  // namespace

MeshRaster rasterize_mesh_gradient(const Node& mesh, const Rect& box) {
    MeshRaster out;
    MeshGrid g;
    if (!place_mesh_gradient(mesh, box, g)) return out;
    double bw = box.right - box.left, bh = box.bottom - box.top;
    double full_w = std::max(1.0, std::ceil(bw)), full_h = std::max(1.0, std::ceil(bh));
    int w = static_cast<int>(std::min<double>(full_w, kMaxMeshRasterSide));
    int h = static_cast<int>(std::min<double>(full_h, kMaxMeshRasterSide));
    // Past the cap one pixel stands for more than a unit; below it exactly one.
    out.unit_x = full_w > kMaxMeshRasterSide ? bw / w : 1;
    out.unit_y = full_h > kMaxMeshRasterSide ? bh / h : 1;
    Plotter plot(w, h);
    for (int i = 0; i < g.rows; ++i) {
        for (int j = 0; j < g.columns; ++j) {
            Patch p;
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    Point q = g.point(3 * i + r, 3 * j + c);
                    p[r][c] = {q.x / out.unit_x, q.y / out.unit_y};
                }
            }
            plot.patch(p, g.color(i, j), g.color(i, j + 1), g.color(i + 1, j), g.color(i + 1, j + 1), 0);
        }
    }
    auto image = std::make_shared<gfx::Image>();
    image->width = static_cast<std::uint32_t>(w);
    image->height = static_cast<std::uint32_t>(h);
    image->pixels.resize(static_cast<std::size_t>(w) * h);
    const auto& b = plot.bytes();
    for (std::size_t k = 0; k < image->pixels.size(); ++k) {
        std::uint32_t r = b[k * 4], gr = b[k * 4 + 1], bl = b[k * 4 + 2], a = b[k * 4 + 3];
        auto pm = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        image->pixels[k] = (a << 24) | (pm(r) << 16) | (pm(gr) << 8) | pm(bl);
    }
    out.image = std::move(image);
    out.width = w;
    out.height = h;
    return out;
}

std::shared_ptr<const gfx::Shader> mesh_gradient_shader(Ctx& ctx, const Node& mesh,
                                                        const Rect& box) {
    if (ctx.gpu_mesh) {
        std::vector<MeshPatch> patches;
        if (mesh_patches(mesh, box, patches)) {
            std::vector<gfx::MeshPatchData> data;
            data.reserve(patches.size());
            for (const MeshPatch& p : patches) {
                gfx::MeshPatchData d;
                for (int k = 0; k < 12; ++k) {
                    d.points[2 * k] = static_cast<float>(p.points[k].x);
                    d.points[2 * k + 1] = static_cast<float>(p.points[k].y);
                }
                for (int k = 0; k < 4; ++k) d.colours[k] = to_argb(p.colors[k]);
                data.push_back(d);
            }
            if (ctx.stats) ++ctx.stats->meshes;
            return gfx::make_mesh_shader(std::move(data));
        }
    }
    std::shared_ptr<const gfx::Image> image;
    auto same = [&](const Rect& a) {
        return !a.is_empty() && !box.is_empty() && std::fabs(a.left - box.left) <= 1e-9 &&
               std::fabs(a.top - box.top) <= 1e-9 && std::fabs(a.right - box.right) <= 1e-9 &&
               std::fabs(a.bottom - box.bottom) <= 1e-9;
    };
    if (ctx.mesh_cache && mesh.nid != 0) {
        auto it = ctx.mesh_cache->find(mesh.nid);
        if (it != ctx.mesh_cache->end() && same(it->second.box)) image = it->second.image;
    }
    if (!image) {
        MeshRaster raster = rasterize_mesh_gradient(mesh, box);
        image = raster.image;
        if (image && ctx.mesh_cache && mesh.nid != 0) (*ctx.mesh_cache)[mesh.nid] = {image, box};
    }
    if (!image) {
        if (ctx.stats) ctx.stats->note("mesh");
        return nullptr;
    }
    double bw = box.right - box.left, bh = box.bottom - box.top;
    double ux = image->width < std::ceil(bw) ? bw / image->width : 1;
    double uy = image->height < std::ceil(bh) ? bh / image->height : 1;
    if (ctx.stats) ++ctx.stats->meshes;
    return gfx::make_image_shader(image, gfx::TileMode::decal, gfx::Sampling::linear,
                                  gfx::Matrix{ux, 0, 0, uy, box.left, box.top});
}

bool Ctx::draw_mesh_gradient(const Node& mesh, const Rect& box, const gfx::Path& clip,
                             double opacity) {
    auto shader = mesh_gradient_shader(*this, mesh, box);
    if (!shader) return false;
    gfx::Paint paint;
    paint.shader = std::move(shader);
    paint.set_alpha(opacity);
    canvas->draw_path(clip, paint);
    return true;
}

}  // namespace svgscene
