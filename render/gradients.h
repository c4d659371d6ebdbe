#pragma once
// Gradient paint servers: a linearGradient or radialGradient collected along its href chain,
// built into a linear, radial, focal, sweep or two-circle conical shader, and baked into an
// image for print output where the spread or the kind has no portable form.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/matrix.h"
#include "gfx/shader.h"
#include "render/render_context.h"

namespace svgscene {

struct GradientStop {
    double offset = 0;  // clamped to 0..1
    Argb color = 0xFF000000u;
};

struct GradientDef {
    std::vector<GradientStop> stops;
    std::unordered_map<std::string, std::string> attributes;  // local name → value, nearest wins
    bool radial = false;
};

// Chains of href references followed by paint servers, the referencing element included.
inline constexpr int kPaintServerChain = 16;

// Attributes of every element on the href chain (href left out), the nearest first; `content`
// receives the first element with an element child, and `stops` the first `stop` children.
void collect_paint_server(const Ctx& ctx, const Node& start,
                          std::unordered_map<std::string, std::string>& attributes,
                          const Node** content, std::vector<GradientStop>* stops);

[[nodiscard]] GradientDef collect_gradient(const Ctx& ctx, const Node& gradient);
[[nodiscard]] std::vector<double> parse_leading_numbers(const std::string& text);
[[nodiscard]] gfx::TileMode spread_tile_mode(const std::string& text);
// Null when the gradient paints nothing; `needs_baking` tells whether print output bakes it.
[[nodiscard]] std::shared_ptr<const gfx::Shader> build_gradient_shader(const Ctx& ctx,
                                                                       const Node& gradient,
                                                                       const Rect& box,
                                                                       double opacity,
                                                                       bool* needs_baking);
[[nodiscard]] std::shared_ptr<const gfx::Shader> gradient_shader(const Ctx& ctx,
                                                                 const Node& gradient,
                                                                 const Rect& box, double opacity);
// The image a bake renders (exposed for its sizes), and the baked shader.
[[nodiscard]] std::shared_ptr<const gfx::Image> bake_gradient_image(const gfx::Shader& shader,
                                                                    const Rect& box,
                                                                    gfx::Matrix* local);
[[nodiscard]] std::shared_ptr<const gfx::Shader> bake_gradient_shader(
    std::shared_ptr<const gfx::Shader> shader, const Rect& box);

}  // namespace svgscene
