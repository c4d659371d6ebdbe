#pragma once
// Mesh gradients: an SVG 2 `meshgradient` parsed into a grid of bicubic patches with corner
// colours, placed on the painted element's box, and painted either as vector patches or as a
// raster from our own patch rasteriser, cached per mesh element and box.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/image.h"
#include "gfx/shader.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"

// Whether mesh gradients draw as vector patches; read once per process from the user default
// "OVRAGPUMeshRendering". The canvas view copies it into every renderer it makes.
bool OVRAGPUMeshEnabled();

namespace svgscene {

struct Ctx;

// Meshes with more patches than this are refused: the grid and the drawing cost grow with it.
inline constexpr std::int64_t kMaxMeshPatches = 16384;
// The raster form is at most this many pixels a side, drawn scaled into the box.
inline constexpr int kMaxMeshRasterSide = 4096;

struct MeshGrid {
    std::int32_t rows = 0;     // R, patch rows
    std::int32_t columns = 0;  // C, patches in the first row
    std::vector<Point> points;                     // (3R + 1) × (3C + 1), row-major
    std::vector<std::array<double, 4>> colors;     // (R + 1) × (C + 1), RGBA on 0..255
    bool ok = false;
    Point& point(int r, int c) { return points[static_cast<std::size_t>(r) * (3 * columns + 1) + c]; }
    std::array<double, 4>& color(int r, int c) {
        return colors[static_cast<std::size_t>(r) * (columns + 1) + c];
    }
};

struct MeshPatch {
    std::array<Point, 12> points;
    std::array<std::array<double, 4>, 4> colors;  // top-left, top-right, bottom-right, bottom-left
};

struct MeshRaster {
    std::shared_ptr<const gfx::Image> image;
    std::int32_t width = 0;
    std::int32_t height = 0;
    double unit_x = 1, unit_y = 1;  // user units per pixel (above 1 only when capped)
};

// 18 × the largest of |q0 − q1|², |q2 − q3|², |q0 − q2|²/4, |q1 − q3|²/4.
[[nodiscard]] double patch_curve_measure(const std::array<Point, 4>& q);

[[nodiscard]] MeshGrid parse_mesh_gradient(const Node& mesh);
bool place_mesh_gradient(const Node& mesh, const Rect& box, MeshGrid& grid);
bool mesh_patches(const Node& mesh, const Rect& box, std::vector<MeshPatch>& out);
[[nodiscard]] MeshRaster rasterize_mesh_gradient(const Node& mesh, const Rect& box);
// The paint of a mesh over `box`: vector patches when the pass asks for them and they can be
// made, else the cached raster. Null (with the "mesh" note) when the mesh cannot be drawn.
[[nodiscard]] std::shared_ptr<const gfx::Shader> mesh_gradient_shader(Ctx& ctx, const Node& mesh,
                                                                      const Rect& box);

}  // namespace svgscene
