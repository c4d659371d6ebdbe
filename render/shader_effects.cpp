// Shader effects of a `filter` element (duotone, grain, halftone): read from its
// data-ovra-sksl attributes and run as per-pixel functions on the chain's output.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "render/filter_effects.h"

namespace svgscene {
namespace {

double number_attr(const Node& n, std::string_view name, double fallback) {
    std::string text = n.attr(name);
    const char* s = text.c_str();
    char* end = nullptr;
    double v = std::strtod(s, &end);
    return end == s ? fallback : v;
}

std::array<float, 4> float4(Argb c) {
    return {((c >> 16) & 0xFF) / 255.f, ((c >> 8) & 0xFF) / 255.f, (c & 0xFF) / 255.f,
            (c >> 24) / 255.f};
}

}  // namespace

Argb read_color_attr(const Node& node, std::string_view name, Argb fallback) {
    std::string text = trim_space(node.attr(name));
    Argb out = fallback;
    if (!text.empty() && parse_color(text, out)) return out;
    return fallback;
}

ShaderEffectParams read_shader_effect(const Node& filter) {
    ShaderEffectParams p;
    std::string name = keyword(filter.attr("data-ovra-sksl"));
    if (name.empty()) return p;
    if (name == "duotone") {
        p.kind = 1;
    } else if (name == "grain") {
        p.kind = 2;
    } else if (name == "halftone") {
        p.kind = 3;
    } else {
        p.unknown_name = true;
        return p;
    }
    p.shadow_color = read_color_attr(filter, "data-ovra-sksl-shadow", 0xFF000000u);
    p.highlight_color = read_color_attr(filter, "data-ovra-sksl-highlight", 0xFFFFFFFFu);
    p.ink_color = read_color_attr(filter, "data-ovra-sksl-ink", 0xFF000000u);
    p.amount = std::max(std::min(number_attr(filter, "data-ovra-sksl-amount", 0.35), 1.0), 0.0);
    p.seed = number_attr(filter, "data-ovra-sksl-seed", 0);
    p.cell = std::max(number_attr(filter, "data-ovra-sksl-cell", 6), 1.0);
    p.angle = number_attr(filter, "data-ovra-sksl-angle", 45);
    return p;
}

const ShaderEffectProgram* shader_effect_program(std::int32_t kind) {
    // The fixed table of programs; each names the uniforms it declares with their byte sizes.
    static const ShaderEffectProgram kDuotone{1, {{"shadowColor", 16}, {"highlightColor", 16}}};
    static const ShaderEffectProgram kGrain{2, {{"amount", 4}, {"seed", 4}}};
    static const ShaderEffectProgram kHalftone{3, {{"cell", 4}, {"dir", 8}, {"inkColor", 16}}};
    if (kind == 1) return &kDuotone;
    if (kind == 2) return &kGrain;
    return &kHalftone;
}

gfx::FilterRef apply_shader_effect(const ShaderEffectParams& params, gfx::FilterRef input) {
    if (params.kind == 0) return input;
    const ShaderEffectProgram* program = shader_effect_program(params.kind);
    auto f = std::const_pointer_cast<gfx::ImageFilter>(
        gfx::filter_node(gfx::FilterOp::effect, {std::move(input)}, nullptr));
    f->effect = static_cast<gfx::ShaderEffectKind>(program->kind);
    // A uniform the program does not declare stays 0.
    auto declares = [&](const char* name, int size) {
        for (const auto& [n, s] : program->uniforms) {
            if (n == name && s == size) return true;
        }
        return false;
    };
    if (declares("shadowColor", 16)) f->colour_a = float4(params.shadow_color);
    if (declares("highlightColor", 16)) f->colour_b = float4(params.highlight_color);
    if (declares("inkColor", 16)) f->colour_a = float4(params.ink_color);
    if (declares("amount", 4)) f->amount = static_cast<float>(params.amount);
    if (declares("seed", 4)) f->seed = static_cast<float>(params.seed);
    if (declares("cell", 4)) f->cell = static_cast<float>(params.cell);
    if (declares("dir", 8)) {
        double t = params.angle * M_PI / 180;
        f->dir = {static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t))};
    }
    return f;
}

}  // namespace svgscene
