#pragma once
// How a canvas operation paints: colour, fill or stroke with its geometry, antialiasing, blend
// mode and (later) a shader; and the blend modes of paints and layers.

#include <cstdint>
#include <memory>
#include <vector>

namespace gfx {

// The separable and non-separable blend modes of compositing, then the Porter-Duff operators.
enum class BlendMode : std::uint8_t {
    src_over,
    multiply, screen, overlay, darken, lighten, color_dodge, color_burn, hard_light, soft_light,
    difference, exclusion, hue, saturation, color, luminosity,
    clear, src, dst, dst_over, src_in, dst_in, src_out, dst_out, src_atop, dst_atop, xor_,
    plus, modulate,
};

// A paint source other than a plain colour (gradients, patterns); made by later drawing code.
class Shader {
public:
    virtual ~Shader() = default;
};

enum class PaintStyle : std::uint8_t { fill, stroke };
enum class LineCap : std::uint8_t { butt, round, square };
enum class LineJoin : std::uint8_t { miter, round, bevel };

struct Paint {
    std::uint32_t argb = 0xFF000000;  // unpremultiplied
    PaintStyle style = PaintStyle::fill;
    bool antialias = true;
    double stroke_width = 1;  // 0: a one-device-pixel hairline
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    double miter_limit = 4;
    std::vector<double> dash;  // on/off intervals; empty = solid
    double dash_offset = 0;
    BlendMode blend = BlendMode::src_over;
    std::shared_ptr<const Shader> shader;
    // Sets the alpha byte from a fraction in 0..1.
    void set_alpha(double alpha);
};

}  // namespace gfx
