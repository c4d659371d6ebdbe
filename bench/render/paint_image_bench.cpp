// A page of 300 placed images (through a fake provider, cache hits after the first pass) and
// 1,000 gradient-filled shapes, first and second pass, against the same page with solid fills and
// no images; and a 24-megapixel image shrunk to 1,000 pixels wide with the Mitchell cubic
// against nearest sampling.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "gfx/image_make.h"
#include "gfx/surface.h"
#include "gfx/surface_canvas.h"
#include "render/placed_graphic_provider.h"
#include "render/scene_renderer.h"
#include "svgscene/core/xml_reader.h"

namespace {

constexpr int kWidth = 1240, kHeight = 1754;

std::shared_ptr<const gfx::Image> solid_image(std::uint32_t w, std::uint32_t h) {
    auto image = std::make_shared<gfx::Image>();
    image->width = w;
    image->height = h;
    image->pixels.resize(std::size_t{w} * h);
    for (std::size_t i = 0; i < image->pixels.size(); ++i) {
        image->pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    }
    return image;
}

struct Provider : svgscene::PlacedGraphicProvider {
    std::shared_ptr<const gfx::Image> raster = solid_image(200, 150);
    int classify_link(const std::string&) override { return 0; }
    std::shared_ptr<const gfx::Image> raster_for_link(const std::string&, double) override { return raster; }
    bool link_missing(const std::string&) override { return false; }
    std::string render_stamp(const std::string&) override { return {}; }
    std::uint64_t generation() override { return 1; }
    std::shared_ptr<const gfx::Image> separation_raster(const std::string&, double, const std::string&) override {
        return nullptr;
    }
};

std::string page(bool rich) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> px(0, kWidth - 100), py(0, kHeight - 100), sz(20, 90);
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1240\" height=\"1754\"><defs>"
                      "<linearGradient id=\"l\"><stop stop-color=\"#c33\"/><stop offset=\"1\" stop-color=\"#36c\"/></linearGradient>"
                      "<radialGradient id=\"r\" fx=\"0.3\"><stop stop-color=\"#fff\"/><stop offset=\"1\" stop-color=\"#393\"/></radialGradient>"
                      "</defs>";
    for (int i = 0; i < 1000; ++i) {
        char buf[200];
        std::snprintf(buf, sizeof buf, "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\"/>",
                      px(rng), py(rng), sz(rng), sz(rng), rich ? (i % 2 ? "url(#l)" : "url(#r)") : "#c63");
        out += buf;
    }
    if (rich) {
        for (int i = 0; i < 300; ++i) {
            char buf[200];
            std::snprintf(buf, sizeof buf, "<image x=\"%.1f\" y=\"%.1f\" width=\"80\" height=\"60\" data-idml-link=\"pic%d.tif\"/>",
                          px(rng), py(rng), i);
            out += buf;
        }
    }
    return out + "</svg>";
}

void run_page(benchmark::State& state, bool rich, bool second_pass) {
    svgscene::Document doc = svgscene::parse_document(page(rich));
    auto surface = gfx::Surface::create(kWidth, kHeight);
    Provider provider;
    auto make = [&] {
        auto r = std::make_unique<svgscene::SceneRenderer>(&doc);
        r->placed_graphics = &provider;
        return r;
    };
    auto renderer = make();
    svgscene::Rect none;
    auto pass = [&](svgscene::SceneRenderer& r) {
        gfx::Canvas canvas(*surface);
        return r.render_simple(&canvas, &none, false);
    };
    if (second_pass) pass(*renderer);
    for (auto _ : state) {
        if (!second_pass) {
            state.PauseTiming();
            renderer = make();
            state.ResumeTiming();
        }
        auto stats = pass(*renderer);
        benchmark::DoNotOptimize(stats.images);
    }
}

void BM_RichPageFirstPass(benchmark::State& state) { run_page(state, true, false); }
void BM_RichPageSecondPass(benchmark::State& state) { run_page(state, true, true); }
void BM_SolidPage(benchmark::State& state) { run_page(state, false, true); }
BENCHMARK(BM_RichPageFirstPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RichPageSecondPass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SolidPage)->Unit(benchmark::kMillisecond);

const std::shared_ptr<const gfx::Image>& big_image() {
    static const auto image = solid_image(6000, 4000);  // 24 megapixels
    return image;
}

void BM_DownscaleMitchell(benchmark::State& state) {
    for (auto _ : state) {
        auto small = gfx::resample_cubic(*big_image(), 1000, 667);
        benchmark::DoNotOptimize(small->pixels.data());
    }
}

void BM_DownscaleNearest(benchmark::State& state) {
    auto surface = gfx::Surface::create(1000, 667);
    for (auto _ : state) {
        gfx::Canvas canvas(*surface);
        canvas.draw_image(big_image(), gfx::Rect{0, 0, 6000, 4000}, gfx::Rect{0, 0, 1000, 667},
                          gfx::Sampling::nearest, 1);
    }
}
BENCHMARK(BM_DownscaleMitchell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DownscaleNearest)->Unit(benchmark::kMillisecond);

}  // namespace
