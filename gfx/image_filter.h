#pragma once
// The image-filter graph of filter effects and the engine that runs it on a layer's pixels:
// immutable nodes with their inputs (a null input is the layer's own content), parameters in
// user units and an optional crop in user space. The canvas runs a graph at the restore of a
// filter layer; the factories refuse arguments that would make one node's cost unbounded.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/matrix.h"
#include "gfx/paint.h"
#include "gfx/path.h"

namespace gfx {

enum class FilterOp : std::uint8_t {
    color_matrix, table, to_linear, to_srgb, blur, offset, flood, blend, arithmetic, merge, tile,
    morphology, convolve, drop_shadow, displacement, turbulence, lighting, effect,
};
enum class FilterEdge : std::uint8_t { clamp, repeat, decal };
enum class FilterChannel : std::uint8_t { r, g, b, a };
enum class LightKind : std::uint8_t { distant, point, spot };
enum class ShaderEffectKind : std::int32_t { none = 0, duotone = 1, grain = 2, halftone = 3 };

struct ImageFilter;
using FilterRef = std::shared_ptr<const ImageFilter>;

struct ImageFilter {
    FilterOp op = FilterOp::color_matrix;
    std::vector<FilterRef> inputs;  // null: the source graphic
    bool cropped = false;
    Rect crop;  // user space

    std::array<float, 20> matrix{};                   // color_matrix (offsets in 0..1)
    std::array<std::vector<std::uint8_t>, 4> tables;  // table: A, R, G, B (empty: identity)
    double x = 0, y = 0;       // deviations, offsets, radii, base frequencies
    double dx = 0, dy = 0;     // drop shadow offset
    std::uint32_t argb = 0;    // flood, drop shadow and lighting colour (unpremultiplied)
    BlendMode blend = BlendMode::src_over;
    std::array<double, 4> k{};  // arithmetic
    bool flag = false;  // morphology: dilate; convolve: convolve alpha; turbulence: fractal;
                        // lighting: specular
    // Convolution.
    int order_x = 0, order_y = 0, target_x = 0, target_y = 0;
    std::vector<float> kernel;  // row-major, already turned for direct application
    double gain = 1, bias = 0;  // bias in 0..1 units
    FilterEdge edge = FilterEdge::clamp;
    // Displacement.
    FilterChannel x_channel = FilterChannel::a, y_channel = FilterChannel::a;
    double scale = 0;
    // Turbulence.
    int octaves = 1;
    double seed = 0;
    bool stitch = false;
    Rect tile;  // turbulence stitch tile; tile: the source rectangle
    // Lighting.
    LightKind light = LightKind::distant;
    std::array<double, 3> position{};  // direction of a distant light
    std::array<double, 3> target{};
    double falloff = 1, cutoff = 180, surface_scale = 1, constant = 1, exponent = 1;
    // Shader effects.
    ShaderEffectKind effect = ShaderEffectKind::none;
    std::array<float, 4> colour_a{}, colour_b{};  // duotone shadow/highlight, halftone ink
    double amount = 0, cell = 1;
    std::array<double, 2> dir{};
};

// The largest convolution kernel accepted (orderX × orderY entries).
inline constexpr int kMaxKernelEntries = 256;
// Noise octaves at or above this are refused.
inline constexpr int kMaxOctaves = 256;

// Factories; null when the arguments are refused. `crop` may be null.
FilterRef filter_node(FilterOp op, std::vector<FilterRef> inputs, const Rect* crop);
FilterRef make_blur(double sx, double sy, FilterRef in, const Rect* crop);
FilterRef make_morphology(bool dilate, double rx, double ry, FilterRef in, const Rect* crop);
FilterRef make_turbulence(bool fractal, double fx, double fy, int octaves, double seed,
                          const Rect* stitch_tile, const Rect* crop);
FilterRef make_convolution(int order_x, int order_y, std::vector<float> kernel, double gain,
                           double bias, int target_x, int target_y, FilterEdge edge,
                           bool convolve_alpha, FilterRef in, const Rect* crop);
FilterRef make_drop_shadow(double dx, double dy, double sx, double sy, std::uint32_t argb,
                           FilterRef in, const Rect* crop);

// Premultiplied RGBA in 0..1 over a device-pixel grid.
struct FilterImage {
    int width = 0, height = 0;
    std::vector<float> px;  // 4 per pixel
    FilterImage() = default;
    FilterImage(int w, int h) : width(w), height(h), px(static_cast<std::size_t>(w) * h * 4, 0.f) {}
    float* at(int x, int y) { return &px[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const float* at(int x, int y) const {
        return &px[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Where the layer lies: user space to device (`ctm`) and the device origin of pixel (0, 0).
struct FilterSpace {
    Matrix ctm;
    int left = 0, top = 0;
};

// Bounds of a rectangle's four corners mapped by `m` (empty for an empty rectangle).
Rect mapped_rect_bounds(const Rect& r, const Matrix& m);

// Runs the graph over `source`; the result has the source's size.
FilterImage run_image_filter(const ImageFilter& filter, const FilterImage& source,
                             const FilterSpace& space);
// Premultiplied ARGB32 (Cairo's layout) to and from a filter image.
FilterImage filter_image_from_argb(const std::uint32_t* pixels, int width, int height,
                                   int stride_bytes);
void filter_image_to_argb(const FilterImage& image, std::uint32_t* pixels, int stride_bytes);

// How far the graph moves content, in device pixels under `ctm` (3σ per blur, offsets, radii,
// kernel extents, displacement), summed along the longest path; capped.
double filter_reach(const ImageFilter& filter, const Matrix& ctm);
// The graph as text, for tests and diagnostics: "blur(3,0;source)".
std::string describe_filter(const FilterRef& filter);

// sRGB ↔ linear channel tables (256 entries, values in 0..1).
const std::array<float, 256>& srgb_to_linear_table();
const std::array<float, 256>& linear_to_srgb_table();

// The pixel functions of the three shader effects on one unpremultiplied colour `u` with alpha
// `a` at user-space position (px, py); writes premultiplied RGBA.
void shader_effect_pixel(const ImageFilter& effect, const float u[3], float a, double px,
                         double py, float out[4]);

}  // namespace gfx
