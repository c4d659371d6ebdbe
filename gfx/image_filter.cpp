// Filter graph factories, reach, description and the colour-space tables.
#include "gfx/image_filter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gfx {
namespace {

bool finite_non_negative(double v) { return std::isfinite(v) && v >= 0; }

// Reach is capped so that one hostile parameter cannot make the layer unbounded.
constexpr double kMaxReach = 4096;

const char* op_name(FilterOp op) {
    switch (op) {
        case FilterOp::color_matrix: return "matrix";
        case FilterOp::table: return "table";
        case FilterOp::to_linear: return "to_linear";
        case FilterOp::to_srgb: return "to_srgb";
        case FilterOp::blur: return "blur";
        case FilterOp::offset: return "offset";
        case FilterOp::flood: return "flood";
        case FilterOp::blend: return "blend";
        case FilterOp::arithmetic: return "arithmetic";
        case FilterOp::merge: return "merge";
        case FilterOp::tile: return "tile";
        case FilterOp::morphology: return "morphology";
        case FilterOp::convolve: return "convolve";
        case FilterOp::drop_shadow: return "drop_shadow";
        case FilterOp::displacement: return "displacement";
        case FilterOp::turbulence: return "turbulence";
        case FilterOp::lighting: return "lighting";
        case FilterOp::effect: return "effect";
    }
    return "?";
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

}  // namespace

FilterRef filter_node(FilterOp op, std::vector<FilterRef> inputs, const Rect* crop) {
    auto f = std::make_shared<ImageFilter>();
    f->op = op;
    f->inputs = std::move(inputs);
    if (crop) {
        f->cropped = true;
        f->crop = *crop;
    }
    return f;
}

FilterRef make_blur(double sx, double sy, FilterRef in, const Rect* crop) {
    if (!finite_non_negative(sx) || !finite_non_negative(sy)) return nullptr;
    auto f = std::const_pointer_cast<ImageFilter>(filter_node(FilterOp::blur, {std::move(in)}, crop));
    f->x = sx;
    f->y = sy;
    return f;
}

FilterRef make_morphology(bool dilate, double rx, double ry, FilterRef in, const Rect* crop) {
    if (!finite_non_negative(rx) || !finite_non_negative(ry)) return nullptr;
    auto f = std::const_pointer_cast<ImageFilter>(
        filter_node(FilterOp::morphology, {std::move(in)}, crop));
    f->x = rx;
    f->y = ry;
    f->flag = dilate;
    return f;
}

FilterRef make_turbulence(bool fractal, double fx, double fy, int octaves, double seed,
                          const Rect* stitch_tile, const Rect* crop) {
    if (!finite_non_negative(fx) || !finite_non_negative(fy) || octaves < 0 ||
        octaves >= kMaxOctaves || !std::isfinite(seed)) {
        return nullptr;
    }
    auto f = std::const_pointer_cast<ImageFilter>(filter_node(FilterOp::turbulence, {}, crop));
    f->flag = fractal;
    f->x = fx;
    f->y = fy;
    f->octaves = octaves;
    f->seed = seed;
    if (stitch_tile) {
        f->stitch = true;
        f->tile = *stitch_tile;
    }
    return f;
}

FilterRef make_convolution(int order_x, int order_y, std::vector<float> kernel, double gain,
                           double bias, int target_x, int target_y, FilterEdge edge,
                           bool convolve_alpha, FilterRef in, const Rect* crop) {
    if (order_x < 1 || order_y < 1 || order_x > kMaxKernelEntries ||
        order_y > kMaxKernelEntries || order_x * order_y > kMaxKernelEntries ||
        static_cast<int>(kernel.size()) != order_x * order_y || target_x < 0 ||
        target_x >= order_x || target_y < 0 || target_y >= order_y || !std::isfinite(gain) ||
        !std::isfinite(bias)) {
        return nullptr;
    }
    for (float v : kernel) {
        if (!std::isfinite(v)) return nullptr;
    }
    auto f = std::const_pointer_cast<ImageFilter>(
        filter_node(FilterOp::convolve, {std::move(in)}, crop));
    f->order_x = order_x;
    f->order_y = order_y;
    f->kernel = std::move(kernel);
    f->gain = gain;
    f->bias = bias;
    f->target_x = target_x;
    f->target_y = target_y;
    f->edge = edge;
    f->flag = convolve_alpha;
    return f;
}

FilterRef make_drop_shadow(double dx, double dy, double sx, double sy, std::uint32_t argb,
                           FilterRef in, const Rect* crop) {
    if (!finite_non_negative(sx) || !finite_non_negative(sy) || !std::isfinite(dx) ||
        !std::isfinite(dy)) {
        return nullptr;
    }
    auto f = std::const_pointer_cast<ImageFilter>(
        filter_node(FilterOp::drop_shadow, {std::move(in)}, crop));
    f->dx = dx;
    f->dy = dy;
    f->x = sx;
    f->y = sy;
    f->argb = argb;
    return f;
}

Rect mapped_rect_bounds(const Rect& r, const Matrix& m) {
    Rect out;
    if (r.is_empty()) return out;
    double xs[2] = {r.left, r.right}, ys[2] = {r.top, r.bottom};
    for (double x : xs) {
        for (double y : ys) {
            double px = x, py = y;
            m.map(px, py);
            out.add(px, py);
        }
    }
    return out;
}

double filter_reach(const ImageFilter& f, const Matrix& m) {
    double sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    double s = std::max(sx, sy);
    double own = 0;
    switch (f.op) {
        case FilterOp::blur: own = 3 * std::max(f.x * sx, f.y * sy); break;
        case FilterOp::offset: own = std::hypot(f.x, f.y) * s; break;
        case FilterOp::morphology: own = std::max(f.x * sx, f.y * sy); break;
        case FilterOp::convolve: own = std::max(f.order_x, f.order_y); break;
        case FilterOp::drop_shadow:
            own = 3 * std::max(f.x * sx, f.y * sy) + std::hypot(f.dx, f.dy) * s;
            break;
        case FilterOp::displacement: own = std::fabs(f.scale) * s / 2; break;
        default: break;
    }
    if (!std::isfinite(own)) own = kMaxReach;
    double deepest = 0;
    for (const FilterRef& in : f.inputs) {
        if (in) deepest = std::max(deepest, filter_reach(*in, m));
    }
    return std::min(kMaxReach, own + deepest);
}

std::string describe_filter(const FilterRef& f) {
    if (!f) return "source";
    std::string out = op_name(f->op);
    std::string args;
    auto add = [&](const std::string& a) { args += (args.empty() ? "" : ",") + a; };
    switch (f->op) {
        case FilterOp::blur:
        case FilterOp::offset:
        case FilterOp::morphology:
            add(num(f->x));
            add(num(f->y));
            if (f->op == FilterOp::morphology) add(f->flag ? "dilate" : "erode");
            break;
        case FilterOp::flood: {
            char buf[16];
            std::snprintf(buf, sizeof buf, "#%08X", f->argb);
            add(buf);
            break;
        }
        case FilterOp::blend: add(std::to_string(static_cast<int>(f->blend))); break;
        case FilterOp::effect: add(std::to_string(static_cast<int>(f->effect))); break;
        default: break;
    }
    std::string inputs;
    for (const FilterRef& in : f->inputs) inputs += (inputs.empty() ? "" : ",") + describe_filter(in);
    if (f->op == FilterOp::merge || !f->inputs.empty()) {
        args += (args.empty() ? "" : ";") + inputs;
    }
    return out + "(" + args + ")";
}

const std::array<float, 256>& srgb_to_linear_table() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            t[i] = static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

const std::array<float, 256>& linear_to_srgb_table() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            double c = i / 255.0;
            t[i] = static_cast<float>(c <= 0.0031308 ? c * 12.92
                                                     : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
        }
        return t;
    }();
    return table;
}

}  // namespace gfx
