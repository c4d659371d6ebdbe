// Separation preview speed on a 1024 x 1024 image: CMYK pixels through the 4-D grid with one
// plate off, and RGB pixels through the separated 3-D grid (tables built before timing).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "idml/resources/separation_preview_images.h"

namespace {

constexpr int kSide = 1024;

idml::proxy::ImageSeparationSettings bench_settings() {
    idml::proxy::ImageSeparationSettings s;
    s.profile = "U.S. Web Coated (SWOP) v2";
    s.plates[1] = false;
    return s;
}

std::vector<std::uint8_t> noise() {
    std::vector<std::uint8_t> px(std::size_t(kSide) * kSide * 4);
    std::uint32_t state = 12345;
    for (auto& v : px) {
        state = state * 1664525u + 1013904223u;
        v = std::uint8_t(state >> 24);
    }
    return px;
}

void BM_CmykImage(benchmark::State& state) {
    const auto s = bench_settings();
    const auto src = noise();
    std::vector<std::uint8_t> dst(src.size());
    (void)idml::proxy::cmyk_forward_lut(s);
    for (auto _ : state) {
        s.apply_to_cmyk_pixels(src.data(), kSide * 4, kSide, kSide, dst.data(), kSide * 4);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_CmykImage)->Unit(benchmark::kMillisecond);

void BM_RgbImage(benchmark::State& state) {
    const auto lut = idml::proxy::image_separation_lut(bench_settings());
    auto px = noise();
    for (auto _ : state) {
        idml::proxy::apply_image_separation(*lut, px.data(), kSide, kSide, kSide * 4);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_RgbImage)->Unit(benchmark::kMillisecond);

}  // namespace
