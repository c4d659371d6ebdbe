#pragma once
// Filter effects: the `filter` property of an element becomes a graph of image-filter nodes
// built from the fe children of the referenced `filter` element (inputs, named results,
// regions and subregions, sRGB and linearRGB conversions), run on a canvas filter layer. Also
// the shader effects a `filter` element can carry, and the region lengths masks share.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gfx/image_filter.h"
#include "render/values.h"
#include "svgscene/core/node.h"
#include "svgscene/geometry/geometry_types.h"

namespace svgscene {

struct EffectLength {
    double value = 0;
    bool percent = false;
    bool present = false;
};

enum class FilterColorSpace : std::int32_t { srgb = 0, linear_rgb = 1 };

enum class FilterInputKind : std::int32_t {
    none = 0, source_graphic = 1, source_alpha = 2, background_image = 3, background_alpha = 4,
    fill_paint = 5, stroke_paint = 6, named = 7,
};

struct FilterInput {
    FilterInputKind kind = FilterInputKind::none;
    std::string name;
};

// A null filter stands for the source graphic wherever it is used as an input.
struct FilterResult {
    gfx::FilterRef filter;
    Rect subregion;  // float precision, element user space
    FilterColorSpace space = FilterColorSpace::srgb;
};

struct FilterBuild {
    Rect region;
    bool primitive_units_bbox = false;
    Rect bbox;
    double reference_width = 0;
    double reference_height = 0;
    std::unordered_map<std::string, FilterResult> results;
    FilterResult previous;
    bool has_previous = false;
    bool fast_blur = false;
};

[[nodiscard]] EffectLength read_length_attr(const Node& node, std::string_view name);
[[nodiscard]] Rect effect_region(const EffectLength& x, const EffectLength& y,
                                 const EffectLength& width, const EffectLength& height,
                                 bool bbox_units, const Rect& bbox, double reference_width,
                                 double reference_height);
// The filter region of a `filter` element for an element's bounding box.
[[nodiscard]] Rect filter_region(const Node& filter, const Rect& bbox, double reference_width,
                                 double reference_height);
[[nodiscard]] Rect primitive_subregion(const Node& primitive, const FilterBuild& build);
[[nodiscard]] std::vector<FilterInput> primitive_inputs(const Node& primitive);
[[nodiscard]] FilterInput parse_filter_input(const std::string& text);
[[nodiscard]] std::pair<gfx::FilterRef, FilterColorSpace> resolve_filter_input(
    const FilterInput& input, const FilterBuild& build);
[[nodiscard]] gfx::FilterRef resolve_filter_input_in(const FilterInput& input,
                                                     FilterColorSpace space,
                                                     const FilterBuild& build);
[[nodiscard]] gfx::FilterRef convert_filter_space(gfx::FilterRef filter, FilterColorSpace from,
                                                  FilterColorSpace to);
[[nodiscard]] Rect filter_input_subregion(const FilterInput& input, const FilterBuild& build);
[[nodiscard]] FilterColorSpace filter_color_space(const Node& primitive, const Node& filter);
// Null when nothing is to be applied. `unknown` is set for an fe name or effect name that is
// not built.
[[nodiscard]] gfx::FilterRef build_filter_chain(const Node& filter, const Rect& bbox,
                                                double reference_width, double reference_height,
                                                bool& unknown, bool fast_blur);

// Primitives (filter_primitives.cpp).
[[nodiscard]] gfx::FilterRef build_filter_primitive(const Node& primitive,
                                                    FilterColorSpace& space,
                                                    const Rect& subregion, FilterBuild& build,
                                                    bool& unknown);
[[nodiscard]] std::array<float, 20> color_matrix_for(const std::string& type,
                                                     const std::vector<double>& values);
[[nodiscard]] gfx::BlendMode composite_blend_mode(const std::string& op);
[[nodiscard]] std::vector<std::uint8_t> transfer_table(const Node& function);
[[nodiscard]] std::array<double, 3> distant_light_direction(const Node& light);
[[nodiscard]] std::array<float, 3> light_point(double x, double y, double z,
                                               const FilterBuild& build);
// The flood colour of feFlood and feDropShadow: alpha from `flood-opacity` alone.
[[nodiscard]] Argb flood_color(const Node& primitive);

// Shader effects (shader_effects.cpp).
struct ShaderEffectParams {
    std::int32_t kind = 0;  // 0 none, 1 duotone, 2 grain, 3 halftone
    Argb shadow_color = 0xFF000000u;
    Argb highlight_color = 0xFFFFFFFFu;
    Argb ink_color = 0xFF000000u;
    double amount = 0.35;
    double seed = 0;
    double cell = 6;
    double angle = 45;
    bool unknown_name = false;
};

// A program of the fixed table: its kind and the uniforms it declares with their sizes.
struct ShaderEffectProgram {
    std::int32_t kind = 0;
    std::vector<std::pair<std::string, int>> uniforms;
};

[[nodiscard]] ShaderEffectParams read_shader_effect(const Node& filter);
[[nodiscard]] Argb read_color_attr(const Node& node, std::string_view name, Argb fallback);
// Nothing compiles here: each kind's program is a pixel function of the engine; never null.
[[nodiscard]] const ShaderEffectProgram* shader_effect_program(std::int32_t kind);
[[nodiscard]] gfx::FilterRef apply_shader_effect(const ShaderEffectParams& params,
                                                 gfx::FilterRef input);

}  // namespace svgscene
