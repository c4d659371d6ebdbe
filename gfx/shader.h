#pragma once
// Paint sources of the canvas beyond a plain colour: linear and two-circle gradients (Cairo
// patterns), sweep gradients (our own pixel code, evaluated per device pixel), images and
// repeated picture tiles, each under a local matrix from shader space to user space.

#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/image.h"
#include "gfx/matrix.h"
#include "gfx/paint.h"
#include "gfx/path.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace gfx {

class Picture;

enum class TileMode : std::uint8_t { clamp, repeat, mirror, decal };
enum class Sampling : std::uint8_t { nearest, linear, cubic };

// Colour stops: offsets in 0..1 never decreasing (equal offsets make a hard edge), colours as
// unpremultiplied ARGB; at least two.
struct GradientStops {
    std::vector<double> offsets;
    std::vector<std::uint32_t> colours;
};

// A shader the canvas can paint with.
class SourceShader : public Shader {
public:
    explicit SourceShader(const Matrix& local) : local_(local) {}
    // A new Cairo pattern for one draw under `ctm` covering the device rectangle `area` (the
    // draw's bounds within the clip), locked to the user space of `ctm`; null when it paints
    // nothing (a local matrix that cannot be inverted, an empty area).
    virtual cairo_pattern_t* make_pattern(const Matrix& ctm, const Rect& area) const = 0;
    [[nodiscard]] const Matrix& local() const { return local_; }

private:
    Matrix local_;
};

// Null when the stops are fewer than two or the matrix cannot be inverted.
[[nodiscard]] std::shared_ptr<const Shader> make_linear_gradient(double x0, double y0, double x1,
                                                                 double y1, GradientStops stops,
                                                                 TileMode tile, const Matrix& local);
// The gradient from circle 0 to circle 1 (a radial gradient is the case of one centre and
// r0 = 0; a focal one starts at the focus with r0 = 0).
[[nodiscard]] std::shared_ptr<const Shader> make_two_point_conical(
    double x0, double y0, double r0, double x1, double y1, double r1, GradientStops stops,
    TileMode tile, const Matrix& local);
// Angles in degrees, 0 along +x growing towards +y; t = (angle − start) / (end − start), tiled.
[[nodiscard]] std::shared_ptr<const Shader> make_sweep_gradient(double cx, double cy,
                                                                double start_degrees,
                                                                double end_degrees,
                                                                GradientStops stops, TileMode tile,
                                                                const Matrix& local);
[[nodiscard]] std::shared_ptr<const Shader> make_image_shader(std::shared_ptr<const Image> image,
                                                              TileMode tile, Sampling sampling,
                                                              const Matrix& local);
// Repeats `tile` (picture space) in both directions, rendered at the draw's device scale
// (at most 4096 pixels a side) and sampled bilinearly.
[[nodiscard]] std::shared_ptr<const Shader> make_picture_shader(std::shared_ptr<const Picture> picture,
                                                                const Rect& tile,
                                                                const Matrix& local);

// The sweep colour at shader-space point (x, y), unpremultiplied; exposed for tests.
[[nodiscard]] std::uint32_t sweep_colour_at(const Shader& sweep, double x, double y);

// Paints the shader over a width × height image whose pixel (0, 0) is user point m⁻¹(0, 0):
// `m` maps user space to image pixels. Null when the size is not positive or too large.
[[nodiscard]] std::shared_ptr<const Image> render_shader_image(const Shader& shader, int width,
                                                               int height, const Matrix& m);

}  // namespace gfx
