// An A4 page at 300 dpi with 50 drop-shadowed frames against the same page without effects,
// and the mesh rasteriser on a 4 × 4 mesh over 1,000 × 1,000 units.
#include <benchmark/benchmark.h>

#include <string>

#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "render/mesh_gradients.h"
#include "render/scene_renderer.h"
#include "svgscene/core/xml_reader.h"
#include "svgscene/geometry/viewport_geometry.h"

namespace {

constexpr int kWidth = 2480, kHeight = 3508;

std::string page(bool effects) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2480\" height=\"3508\"><defs>"
                    "<filter id=\"s\"><feDropShadow dx=\"12\" dy=\"12\" stdDeviation=\"8\"/></filter></defs>";
    for (int i = 0; i < 50; ++i) {
        int x = 100 + (i % 5) * 460, y = 100 + (i / 5) * 330;
        s += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
             "\" width=\"380\" height=\"260\" fill=\"#3a6\"" + (effects ? " filter=\"url(#s)\"" : "") + "/>";
    }
    return s + "</svg>";
}

void render_page(benchmark::State& state, bool effects) {
    svgscene::Document doc = svgscene::parse_document(page(effects));
    svgscene::SceneRenderer renderer(&doc);
    auto surface = gfx::Surface::create(kWidth, kHeight);
    svgscene::Rect none;
    for (auto _ : state) {
        surface->clear(0xFFFFFFFF);
        gfx::Canvas canvas(*surface);
        renderer.render_simple(&canvas, &none, false);
    }
}

void BM_PageWithoutEffects(benchmark::State& state) { render_page(state, false); }
void BM_PageWithDropShadows(benchmark::State& state) { render_page(state, true); }
BENCHMARK(BM_PageWithoutEffects)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageWithDropShadows)->Unit(benchmark::kMillisecond);

void BM_MeshRaster4x4(benchmark::State& state) {
    std::string mesh = "<svg xmlns=\"http://www.w3.org/2000/svg\"><meshgradient id=\"m\" x=\"0\" y=\"0\">";
    const char* colours[] = {"#f00", "#0f0", "#00f", "#ff0"};
    for (int i = 0; i < 4; ++i) {
        mesh += "<meshrow>";
        for (int j = 0; j < 4; ++j) {
            mesh += "<meshpatch>";
            if (i == 0) mesh += std::string("<stop path=\"c 80,-20 170,20 250,0\" stop-color=\"") + colours[j % 4] + "\"/>";
            mesh += std::string("<stop path=\"c 20,80 -20,170 0,250\" stop-color=\"") + colours[(i + j) % 4] + "\"/>";
            mesh += std::string("<stop path=\"c -80,20 -170,-20 -250,0\" stop-color=\"") + colours[(i + j + 1) % 4] + "\"/>";
            if (j == 0) mesh += std::string("<stop path=\"c -20,-80 20,-170 0,-250\" stop-color=\"") + colours[(i + 2) % 4] + "\"/>";
            mesh += "</meshpatch>";
        }
        mesh += "</meshrow>";
    }
    mesh += "</meshgradient></svg>";
    svgscene::Document doc = svgscene::parse_document(mesh);
    svgscene::ElementIndex ids;
    ids.build(doc.root);
    const svgscene::Node& m = *ids.ids.at("m");
    for (auto _ : state) {
        auto raster = svgscene::rasterize_mesh_gradient(m, svgscene::Rect{0, 0, 1000, 1000});
        benchmark::DoNotOptimize(raster.image);
    }
}
BENCHMARK(BM_MeshRaster4x4)->Unit(benchmark::kMillisecond);

}  // namespace
