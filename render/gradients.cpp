#include "render/gradients.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "render/paint_value.h"
#include "render/render_helpers.h"
#include "render/values.h"
#include "svgscene/geometry/path_data.h"

namespace svgscene {
namespace {

std::vector<GradientStop> read_stops(const Node& element) {
    std::vector<GradientStop> stops;
    for (const Node& child : element.children) {
        if (!child.is_element() || child.element_kind != ElementKind::stop) continue;
        StyleDeclarations decl = parse_style_declarations(child.attr("style"));
        auto read = [&](const char* name) {
            auto it = decl.find(name);
            return it != decl.end() ? it->second : child.attr(name);
        };
        GradientStop stop;
        stop.offset = std::clamp(parse_number_or_percent(read("offset"), 0), 0.0, 1.0);
        if (std::isnan(stop.offset)) stop.offset = 0;
        std::string colour = keyword(read("stop-color"));
        Argb c = 0xFF000000u;
        if (!colour.empty() && colour != "currentcolor") {
            Argb parsed;
            if (parse_color(colour, parsed)) c = parsed;
        }
        double opacity = std::clamp(parse_number_or_percent(read("stop-opacity"), 1), 0.0, 1.0);
        if (std::isnan(opacity)) opacity = 1;
        stop.color = color_with_opacity(c, opacity);
        stops.push_back(stop);
    }
    return stops;
}

std::string get(const std::unordered_map<std::string, std::string>& m, const char* name,
                const std::string& fallback = {}) {
    auto it = m.find(name);
    return it == m.end() ? fallback : it->second;
}

double number(const std::unordered_map<std::string, std::string>& m, const char* name,
              double fallback) {
    auto it = m.find(name);
    return it == m.end() ? fallback : parse_number_or_percent(it->second, fallback);
}

gfx::Matrix box_matrix(const Rect& box) {
    bool valid = box.right >= box.left && box.bottom >= box.top;
    double w = valid ? box.right - box.left : 0, h = valid ? box.bottom - box.top : 0;
    if (!(w > 0)) w = 1;
    if (!(h > 0)) h = 1;
    double left = valid ? box.left : 0, top = valid ? box.top : 0;
    return gfx::Matrix::translate(left, top).concat(gfx::Matrix::scale(w, h));
}

}  // namespace

void collect_paint_server(const Ctx& ctx, const Node& start,
                          std::unordered_map<std::string, std::string>& attributes,
                          const Node** content, std::vector<GradientStop>* stops) {
    const Node* node = &start;
    for (int visited = 0; node && visited < kPaintServerChain; ++visited) {
        for (const Attribute& a : node->attrs) {
            std::string name(local_name(a.name));
            if (name == "href") continue;
            attributes.emplace(name, a.value);
        }
        if (stops && stops->empty()) *stops = read_stops(*node);
        if (content && !*content) {
            for (const Node& child : node->children) {
                if (child.is_element()) {
                    *content = node;
                    break;
                }
            }
        }
        std::string ref = node->href();
        if (ref.empty()) break;
        if (ref[0] == '#') ref.erase(0, 1);
        node = ctx.node_by_id(ref);
    }
}

GradientDef collect_gradient(const Ctx& ctx, const Node& gradient) {
    GradientDef def;
    def.radial = gradient.element_kind == ElementKind::radial_gradient;
    collect_paint_server(ctx, gradient, def.attributes, nullptr, &def.stops);
    return def;
}

std::vector<double> parse_leading_numbers(const std::string& text) {
    std::vector<double> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == ',')) ++i;
        if (i >= text.size()) break;
        double v;
        std::string rest = text.substr(i);
        if (!leading_number(rest, v)) break;
        out.push_back(v);
        // Skip the number's characters.
        std::size_t j = i;
        while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) && text[j] != ',') ++j;
        i = j;
    }
    return out;
}

gfx::TileMode spread_tile_mode(const std::string& text) {
    std::string k = keyword(text);
    if (k == "repeat") return gfx::TileMode::repeat;
    if (k == "reflect") return gfx::TileMode::mirror;
    return gfx::TileMode::clamp;
}

std::shared_ptr<const gfx::Shader> build_gradient_shader(const Ctx& ctx, const Node& gradient,
                                                         const Rect& box, double opacity,
                                                         bool* needs_baking) {
    GradientDef def = collect_gradient(ctx, gradient);
    if (def.stops.empty()) return nullptr;
    gfx::GradientStops stops;
    double running = 0;
    for (const GradientStop& s : def.stops) {
        running = std::max(running, s.offset);
        stops.offsets.push_back(running);
        stops.colours.push_back(opacity < 1 ? color_with_opacity(s.color, opacity) : s.color);
    }
    if (stops.offsets.size() == 1) {
        stops.offsets.push_back(1.0);
        stops.colours.push_back(stops.colours.front());
    }
    const auto& attrs = def.attributes;
    bool user_space = keyword(get(attrs, "gradientUnits")) == "userspaceonuse";
    gfx::TileMode tile = spread_tile_mode(get(attrs, "spreadMethod", "pad"));
    gfx::Matrix g = to_gfx_matrix(parse_transform(get(attrs, "gradientTransform")));
    gfx::Matrix local = user_space ? g : box_matrix(box).concat(g);
    std::string type = keyword(get(attrs, "data-ovra-gradient-type"));
    if (needs_baking) *needs_baking = tile != gfx::TileMode::clamp || type == "sweep";
    if (type == "sweep") {
        std::vector<double> v = parse_leading_numbers(get(attrs, "data-ovra-sweep"));
        double cx = v.size() > 0 ? v[0] : 0.5, cy = v.size() > 1 ? v[1] : 0.5;
        double start = v.size() > 2 ? v[2] : 0, end = v.size() > 3 ? v[3] : start + 360;
        if (!(end > start)) end = start + 360;
        return gfx::make_sweep_gradient(cx, cy, start, end, std::move(stops), tile, local);
    }
    if (type == "conical") {
        std::vector<double> v = parse_leading_numbers(get(attrs, "data-ovra-conical"));
        const double d[6] = {0.5, 0.5, 0, 0.5, 0.5, 0.5};
        double c[6];
        for (int i = 0; i < 6; ++i) c[i] = i < static_cast<int>(v.size()) ? v[i] : d[i];
        c[2] = std::max(c[2], 0.0);
        c[5] = std::max(c[5], 0.0);
        if (c[2] == 0 && c[5] == 0) return nullptr;
        return gfx::make_two_point_conical(c[0], c[1], c[2], c[3], c[4], c[5], std::move(stops),
                                           tile, local);
    }
    if (def.radial) {
        double cx = number(attrs, "cx", 0.5), cy = number(attrs, "cy", 0.5), r = number(attrs, "r", 0.5);
        std::string fxs = get(attrs, "fx"), fys = get(attrs, "fy");
        double fx = fxs.empty() ? cx : parse_number_or_percent(fxs, cx);
        double fy = fys.empty() ? cy : parse_number_or_percent(fys, cy);
        if (!(r > 0)) return nullptr;
        if (std::fabs(fx - cx) < 1e-9 && std::fabs(fy - cy) < 1e-9) {
            return gfx::make_two_point_conical(cx, cy, 0, cx, cy, r, std::move(stops), tile, local);
        }
        return gfx::make_two_point_conical(fx, fy, 0, cx, cy, r, std::move(stops), tile, local);
    }
    return gfx::make_linear_gradient(number(attrs, "x1", 0), number(attrs, "y1", 0),
                                     number(attrs, "x2", 1), number(attrs, "y2", 0),
                                     std::move(stops), tile, local);
}

std::shared_ptr<const gfx::Shader> gradient_shader(const Ctx& ctx, const Node& gradient,
                                                   const Rect& box, double opacity) {
    bool needs_baking = false;
    auto shader = build_gradient_shader(ctx, gradient, box, opacity, &needs_baking);
    if (shader && ctx.pdf_output && needs_baking) return bake_gradient_shader(shader, box);
    return shader;
}

std::shared_ptr<const gfx::Image> bake_gradient_image(const gfx::Shader& shader, const Rect& box,
                                                      gfx::Matrix* local) {
    bool valid = box.right >= box.left && box.bottom >= box.top;
    double w = valid ? box.right - box.left : 0, h = valid ? box.bottom - box.top : 0;
    double left = valid ? box.left : 0, top = valid ? box.top : 0;
    double m = 0.15 * std::max(w, h) + 8;
    double W = w + 2 * m, H = h + 2 * m;
    auto side = [](double extent, double& scale) {
        double px = std::ceil(2 * extent);
        scale = 2;
        if (px > 4096) {
            px = 4096;
            scale = 4096 / extent;
        }
        return static_cast<int>(std::max(1.0, px));
    };
    double sx, sy;
    int pw = side(W, sx), ph = side(H, sy);
    gfx::Matrix to_pixels =
        gfx::Matrix::scale(sx, sy).concat(gfx::Matrix::translate(-(left - m), -(top - m)));
    auto image = gfx::render_shader_image(shader, pw, ph, to_pixels);
    if (local) {
        *local = gfx::Matrix::translate(left - m, top - m).concat(gfx::Matrix::scale(1 / sx, 1 / sy));
    }
    return image;
}

std::shared_ptr<const gfx::Shader> bake_gradient_shader(std::shared_ptr<const gfx::Shader> shader,
                                                        const Rect& box) {
    if (!shader) return shader;
    gfx::Matrix local;
    auto image = bake_gradient_image(*shader, box, &local);
    if (!image) return shader;
    auto baked = gfx::make_image_shader(image, gfx::TileMode::clamp, gfx::Sampling::linear, local);
    return baked ? baked : shader;
}

}  // namespace svgscene
