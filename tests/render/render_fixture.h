#pragma once
// Renders SVG text written in a test onto a fresh white or transparent surface and probes its
// pixels; shared by the renderer's tests.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "render/scene_renderer.h"
#include "svgscene/core/xml_reader.h"

namespace render_test {

struct Rendered {
    std::unique_ptr<gfx::Surface> surface;
    svgscene::RenderStats stats;
    bool cairo_ok = false;
};

inline Rendered render_svg(const std::string& svg, int w, int h, std::uint32_t background = 0xFFFFFFFF,
                           const std::function<void(svgscene::SceneRenderer&)>& setup = {}) {
    svgscene::Document doc = svgscene::parse_document(svg);
    Rendered r;
    r.surface = gfx::Surface::create(w, h);
    r.surface->clear(background);
    svgscene::SceneRenderer renderer(&doc);
    if (setup) setup(renderer);
    gfx::Canvas canvas(*r.surface);
    svgscene::Rect none;  // no clip, no culling
    r.stats = renderer.render_simple(&canvas, &none, false);
    r.cairo_ok = canvas.status_ok() && canvas.save_count() == 0;
    EXPECT_TRUE(r.cairo_ok) << "the canvas is left in error or unbalanced";
    return r;
}

// Unpremultiplied channels of a pixel.
struct Rgba {
    int r, g, b, a;
};

inline Rgba rgba(std::uint32_t premul) {
    int a = premul >> 24;
    auto un = [&](int c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
    return {un((premul >> 16) & 0xFF), un((premul >> 8) & 0xFF), un(premul & 0xFF), a};
}

inline bool near(std::uint32_t premul, std::uint32_t expected_argb, int tolerance) {
    Rgba p = rgba(premul);
    Rgba e{static_cast<int>((expected_argb >> 16) & 0xFF), static_cast<int>((expected_argb >> 8) & 0xFF),
           static_cast<int>(expected_argb & 0xFF), static_cast<int>(expected_argb >> 24)};
    auto close = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
    if (e.a == 0) return p.a <= tolerance;
    return close(p.r, e.r) && close(p.g, e.g) && close(p.b, e.b) && close(p.a, e.a);
}

inline std::string svg_doc(const std::string& body, int w = 40, int h = 40) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) +
           "\" height=\"" + std::to_string(h) + "\">" + body + "</svg>";
}

}  // namespace render_test
