// Filter primitives: each fe element becomes one node of the image-filter graph.
#include <cmath>
#include <cstdlib>

#include "render/filter_effects.h"
#include "render/render_helpers.h"

namespace svgscene {
namespace {

std::string lower_local(const Node& n) { return lower_ascii(std::string(local_name(n.name))); }

double round_away(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

gfx::Rect crop_of(const Rect& r) { return gfx::Rect{r.left, r.top, r.right, r.bottom}; }

std::shared_ptr<gfx::ImageFilter> node_with(gfx::FilterOp op, std::vector<gfx::FilterRef> inputs,
                                            const Rect& subregion, bool crop = true) {
    gfx::Rect c = crop_of(subregion);
    return std::const_pointer_cast<gfx::ImageFilter>(
        gfx::filter_node(op, std::move(inputs), crop ? &c : nullptr));
}

// x from the first value, y from the second (x when only one).
std::pair<double, double> xy_list(const std::string& text, double empty_value) {
    std::vector<double> v = read_number_list(text);
    if (v.empty()) return {empty_value, empty_value};
    return {v[0], v.size() > 1 ? v[1] : v[0]};
}

struct Units {
    double ux = 1, uy = 1;
};

Units units_of(const FilterBuild& b) {
    if (!b.primitive_units_bbox) return {};
    bool inverted = b.bbox.left > b.bbox.right || b.bbox.top > b.bbox.bottom;
    if (inverted) return {0, 0};
    return {b.bbox.right - b.bbox.left, b.bbox.bottom - b.bbox.top};
}

gfx::FilterRef lighting(const Node& p, bool specular, FilterColorSpace space,
                        const Rect& subregion, const FilterBuild& build) {
    const Node* light = nullptr;
    for (const Node& c : p.children) {
        if (!c.is_element()) continue;
        std::string n = lower_local(c);
        if (n == "fedistantlight" || n == "fepointlight" || n == "fespotlight") {
            light = &c;
            break;
        }
    }
    if (!light) return nullptr;
    auto f = node_with(gfx::FilterOp::lighting,
                       {resolve_filter_input_in(parse_filter_input(p.attr("in")), space, build)},
                       subregion);
    f->flag = specular;
    f->argb = read_lighting_color(p);
    f->surface_scale = static_cast<float>(parse_number_or(p.attr("surfaceScale"), 1));
    f->constant = static_cast<float>(
        parse_number_or(p.attr(specular ? "specularConstant" : "diffuseConstant"), 1));
    f->exponent = static_cast<float>(parse_number_or(p.attr("specularExponent"), 1));
    std::string kind = lower_local(*light);
    auto point_of = [&](const char* x, const char* y, const char* z) {
        auto q = light_point(parse_number_or(light->attr(x), 0), parse_number_or(light->attr(y), 0),
                             parse_number_or(light->attr(z), 0), build);
        return std::array<double, 3>{q[0], q[1], q[2]};
    };
    if (kind == "fedistantlight") {
        f->light = gfx::LightKind::distant;
        f->position = distant_light_direction(*light);
    } else {
        f->light = kind == "fepointlight" ? gfx::LightKind::point : gfx::LightKind::spot;
        f->position = point_of("x", "y", "z");
        if (f->light == gfx::LightKind::spot) {
            f->target = point_of("pointsAtX", "pointsAtY", "pointsAtZ");
            f->falloff = static_cast<float>(parse_number_or(light->attr("specularExponent"), 1));
            AttrValue cone = light->attr_opt("limitingConeAngle");
            f->cutoff = cone.present && !cone.value.empty() ? parse_number_or(cone.value, 180) : 180;
        }
    }
    return f;
}

gfx::FilterRef convolution(const Node& p, FilterColorSpace space, const Rect& subregion,
                           const FilterBuild& build) {
    std::vector<double> order = read_number_list(p.attr("order"));
    int ox = order.empty() ? 3 : static_cast<int>(std::clamp(round_away(order[0]), -1.0, 1e6));
    int oy = order.size() > 1 ? static_cast<int>(std::clamp(round_away(order[1]), -1.0, 1e6)) : ox;
    if (ox < 1 || oy < 1) return nullptr;
    std::vector<double> k = read_number_list(p.attr("kernelMatrix"));
    if (static_cast<double>(k.size()) != static_cast<double>(ox) * oy) return nullptr;
    std::vector<float> kernel(k.rbegin(), k.rend());  // turned by 180 degrees
    double divisor = 0;
    AttrValue div = p.attr_opt("divisor");
    if (div.present && !div.value.empty()) {
        divisor = parse_number_or(div.value, 0);
    } else {
        for (double v : k) divisor += v;
    }
    if (divisor == 0) divisor = 1;
    double bias = parse_number_or(p.attr("bias"), 0);
    auto target = [&](const char* name, int order_n) {
        AttrValue v = p.attr_opt(name);
        if (!v.present || v.value.empty()) return order_n / 2;
        return static_cast<int>(std::clamp(round_away(parse_number_or(v.value, 0)), -1.0, 1e6));
    };
    std::string edge = keyword(p.attr("edgeMode"));
    gfx::FilterEdge mode = edge == "wrap" ? gfx::FilterEdge::repeat
                           : edge == "none" ? gfx::FilterEdge::decal
                                            : gfx::FilterEdge::clamp;
    bool convolve_alpha = keyword(p.attr("preserveAlpha")) != "true";
    gfx::Rect crop = crop_of(subregion);
    return gfx::make_convolution(
        ox, oy, std::move(kernel), 1 / divisor, bias, target("targetX", ox), target("targetY", oy),
        mode, convolve_alpha,
        resolve_filter_input_in(parse_filter_input(p.attr("in")), space, build), &crop);
}

}  // namespace

Argb flood_color(const Node& p) {
    Argb colour = 0xFF000000u;
    std::string text = trim_space(p.attr("flood-color"));
    if (!text.empty() && lower_ascii(text) != "currentcolor") {
        Argb parsed = 0;
        if (parse_color(text, parsed)) colour = parsed;
    }
    double alpha = round_away(parse_opacity(p.attr("flood-opacity"), 1) * 255);
    return (colour & 0x00FFFFFFu) | (static_cast<Argb>(alpha) << 24);
}

std::array<float, 20> color_matrix_for(const std::string& type_text,
                                       const std::vector<double>& values) {
    std::array<float, 20> m{};
    std::array<float, 20> identity{};
    identity[0] = identity[6] = identity[12] = identity[18] = 1;
    std::string type = trim_space(type_text);
    if (type.empty()) type = "matrix";
    if (values.empty() && type != "luminanceToAlpha") return identity;
    if (type == "matrix") {
        if (values.size() < 20) return identity;
        for (int i = 0; i < 20; ++i) m[i] = static_cast<float>(values[i]);
        return m;
    }
    if (type == "saturate") {
        double s = values[0];
        const double r = 0.213, g = 0.715, b = 0.072;
        double rows[3][3] = {{r + (1 - r) * s, g - g * s, b - b * s},
                             {r - r * s, g + (1 - g) * s, b - b * s},
                             {r - r * s, g - g * s, b + (1 - b) * s}};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i * 5 + j] = static_cast<float>(rows[i][j]);
        }
        m[18] = 1;
        return m;
    }
    if (type == "hueRotate") {
        double t = values[0] * M_PI / 180, c = std::cos(t), s = std::sin(t);
        double rows[3][3] = {
            {0.213 + 0.787 * c - 0.213 * s, 0.715 - 0.715 * c - 0.715 * s, 0.072 - 0.072 * c + 0.928 * s},
            {0.213 - 0.213 * c + 0.143 * s, 0.715 + 0.285 * c + 0.140 * s, 0.072 - 0.072 * c - 0.283 * s},
            {0.213 - 0.213 * c - 0.787 * s, 0.715 - 0.715 * c + 0.715 * s, 0.072 + 0.928 * c + 0.072 * s}};
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) m[i * 5 + j] = static_cast<float>(rows[i][j]);
        }
        m[18] = 1;
        return m;
    }
    m[15] = 0.2126f;
    m[16] = 0.7152f;
    m[17] = 0.0722f;
    return m;
}

gfx::BlendMode composite_blend_mode(const std::string& op) {
    std::string k = keyword(op);
    if (k == "in") return gfx::BlendMode::src_in;
    if (k == "out") return gfx::BlendMode::src_out;
    if (k == "atop") return gfx::BlendMode::src_atop;
    if (k == "xor") return gfx::BlendMode::xor_;
    return gfx::BlendMode::src_over;
}

std::vector<std::uint8_t> transfer_table(const Node& fn) {
    std::string type = keyword(fn.attr("type"));
    if (type.empty() || type == "identity") return {};
    std::vector<double> v = read_number_list(fn.attr("tableValues"));
    std::size_t n = v.size();
    if ((type == "table" || type == "discrete") && n == 0) return {};
    double slope = parse_number_or(fn.attr("slope"), 1);
    double intercept = parse_number_or(fn.attr("intercept"), 0);
    double amplitude = parse_number_or(fn.attr("amplitude"), 1);
    double exponent = parse_number_or(fn.attr("exponent"), 1);
    double offset = parse_number_or(fn.attr("offset"), 0);
    std::vector<std::uint8_t> out(256);
    for (int i = 0; i < 256; ++i) {
        double c = i / 255.0, r = c;
        if (type == "table") {
            if (n == 1) {
                r = v[0];
            } else {
                double k = (n - 1) * c;
                auto ki = std::min(static_cast<std::size_t>(std::floor(k)), n - 2);
                r = v[ki] + (v[ki + 1] - v[ki]) * (k - static_cast<double>(ki));
            }
        } else if (type == "discrete") {
            auto ki = std::min(static_cast<std::size_t>(std::floor(n * c)), n - 1);
            r = v[ki];
        } else if (type == "linear") {
            r = slope * c + intercept;
        } else if (type == "gamma") {
            r = amplitude * std::pow(c, exponent) + offset;
        }
        if (!(r >= 0)) r = 0;  // NaN too
        out[i] = static_cast<std::uint8_t>(std::floor(std::min(r, 1.0) * 255 + 0.5));
    }
    return out;
}

std::array<double, 3> distant_light_direction(const Node& light) {
    double az = std::strtod(light.attr("azimuth").c_str(), nullptr) * M_PI / 180;
    double el = std::strtod(light.attr("elevation").c_str(), nullptr) * M_PI / 180;
    return {std::cos(az) * std::cos(el), std::sin(az) * std::cos(el), std::sin(el)};
}

std::array<float, 3> light_point(double x, double y, double z, const FilterBuild& build) {
    if (!build.primitive_units_bbox) {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    Units u = units_of(build);
    return {static_cast<float>(build.bbox.left + u.ux * x),
            static_cast<float>(build.bbox.top + u.uy * y),
            static_cast<float>(z * std::sqrt(u.ux * u.ux + u.uy * u.uy) / std::sqrt(2.0))};
}

gfx::FilterRef build_filter_primitive(const Node& p, FilterColorSpace& space,
                                      const Rect& subregion, FilterBuild& build, bool& unknown) {
    std::string name = lower_local(p);
    Units u = units_of(build);
    auto in = [&](const char* attr) {
        return resolve_filter_input_in(parse_filter_input(p.attr(attr)), space, build);
    };
    gfx::Rect crop = crop_of(subregion);
    if (name == "fegaussianblur") {
        auto [x, y] = xy_list(p.attr("stdDeviation"), 0);
        if (build.fast_blur) x = y = 0;
        return gfx::make_blur(x * u.ux, y * u.uy, in("in"), &crop);
    }
    if (name == "feoffset") {
        auto f = node_with(gfx::FilterOp::offset, {in("in")}, subregion);
        f->x = std::strtod(p.attr("dx").c_str(), nullptr) * u.ux;
        f->y = std::strtod(p.attr("dy").c_str(), nullptr) * u.uy;
        return f;
    }
    if (name == "feflood") {
        auto f = node_with(gfx::FilterOp::flood, {}, subregion);
        f->argb = flood_color(p);
        return f;
    }
    if (name == "fecolormatrix") {
        auto f = node_with(gfx::FilterOp::color_matrix, {in("in")}, subregion);
        f->matrix = color_matrix_for(p.attr("type"), read_number_list(p.attr("values")));
        return f;
    }
    if (name == "fecomposite") {
        std::string op = p.attr("operator");
        gfx::FilterRef fg = in("in"), bg = in("in2");
        if (keyword(op) == "arithmetic") {
            auto f = node_with(gfx::FilterOp::arithmetic, {fg, bg}, subregion);
            for (int i = 0; i < 4; ++i) {
                f->k[i] = parse_number_or(p.attr(std::string("k") + char('1' + i)), 0);
            }
            return f;
        }
        auto f = node_with(gfx::FilterOp::blend, {fg, bg}, subregion);
        f->blend = composite_blend_mode(op);
        return f;
    }
    if (name == "femerge") {
        std::vector<gfx::FilterRef> inputs;
        for (const Node& c : p.children) {
            if (c.is_element() && lower_local(c) == "femergenode") {
                inputs.push_back(resolve_filter_input_in(parse_filter_input(c.attr("in")), space, build));
            }
        }
        return node_with(gfx::FilterOp::merge, std::move(inputs), subregion);
    }
    if (name == "fecomponenttransfer") {
        std::array<std::vector<std::uint8_t>, 4> tables;
        for (const Node& c : p.children) {
            if (!c.is_element()) continue;
            std::string n = lower_local(c);
            int slot = n == "fefunca" ? 0 : n == "fefuncr" ? 1 : n == "fefuncg" ? 2 : n == "fefuncb" ? 3 : -1;
            if (slot >= 0) tables[slot] = transfer_table(c);
        }
        bool identity = true;
        for (const auto& t : tables) identity = identity && t.empty();
        if (identity) return node_with(gfx::FilterOp::offset, {in("in")}, subregion);
        auto f = node_with(gfx::FilterOp::table, {in("in")}, subregion);
        f->tables = std::move(tables);
        return f;
    }
    if (name == "fetile") {
        FilterInput input = parse_filter_input(p.attr("in"));
        auto f = node_with(gfx::FilterOp::tile, {resolve_filter_input_in(input, space, build)},
                           subregion, false);
        f->tile = crop_of(filter_input_subregion(input, build));
        f->crop = crop;  // the destination; tiles are not cropped afterwards
        return f;
    }
    if (name == "feconvolvematrix") return convolution(p, space, subregion, build);
    if (name == "fedropshadow") {
        auto [x, y] = xy_list(p.attr("stdDeviation"), 2);
        return gfx::make_drop_shadow(parse_number_or(p.attr("dx"), 2) * u.ux,
                                     parse_number_or(p.attr("dy"), 2) * u.uy, x * u.ux, y * u.uy,
                                     flood_color(p), in("in"), &crop);
    }
    if (name == "femorphology") {
        auto [x, y] = xy_list(p.attr("radius"), 0);
        if (x < 0 || y < 0) return nullptr;
        return gfx::make_morphology(keyword(p.attr("operator")) == "dilate", x * u.ux, y * u.uy,
                                    in("in"), &crop);
    }
    if (name == "fedisplacementmap") {
        auto [image, image_space] = resolve_filter_input(parse_filter_input(p.attr("in")), build);
        space = image_space;
        gfx::FilterRef map = in("in2");
        double scale = parse_number_or(p.attr("scale"), 0);
        if (build.primitive_units_bbox) scale *= std::sqrt(u.ux * u.ux + u.uy * u.uy) / std::sqrt(2.0);
        auto channel = [&](const char* attr) {
            std::string c = trim_space(p.attr(attr));
            return c == "R" ? gfx::FilterChannel::r : c == "G" ? gfx::FilterChannel::g
                   : c == "B" ? gfx::FilterChannel::b : gfx::FilterChannel::a;
        };
        auto f = node_with(gfx::FilterOp::displacement, {image, map}, subregion);
        f->scale = scale;
        f->x_channel = channel("xChannelSelector");
        f->y_channel = channel("yChannelSelector");
        return f;
    }
    if (name == "feturbulence") {
        auto [fx, fy] = xy_list(p.attr("baseFrequency"), 0);
        if (fx < 0 || fy < 0) return nullptr;
        double octaves = round_away(parse_number_or(p.attr("numOctaves"), 1));
        if (octaves < 0) octaves = 0;
        if (!(octaves < gfx::kMaxOctaves)) return nullptr;
        double seed = static_cast<float>(parse_number_or(p.attr("seed"), 0));
        float tw = std::round(static_cast<float>(subregion.right - subregion.left));
        float th = std::round(static_cast<float>(subregion.bottom - subregion.top));
        bool stitch = keyword(p.attr("stitchTiles")) == "stitch" && tw >= 1 && th >= 1;
        gfx::Rect tile{subregion.left, subregion.top, subregion.left + tw, subregion.top + th};
        return gfx::make_turbulence(keyword(p.attr("type")) == "fractalnoise", fx, fy,
                                    static_cast<int>(octaves), seed, stitch ? &tile : nullptr,
                                    &crop);
    }
    if (name == "fediffuselighting") return lighting(p, false, space, subregion, build);
    if (name == "fespecularlighting") return lighting(p, true, space, subregion, build);
    unknown = true;
    return in("in");
}

}  // namespace svgscene
