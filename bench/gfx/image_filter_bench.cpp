// The filter engine's Gaussian blur on one megapixel at deviations 2, 8 and 32, against a plain
// copy of the same layer in and out of the engine's pixel form (the floor).
#include <benchmark/benchmark.h>

#include <vector>

#include "gfx/image_filter.h"

namespace {

constexpr int kSide = 1024;

std::vector<std::uint32_t> layer() {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kSide) * kSide, 0);
    for (int y = 256; y < 768; ++y) {
        for (int x = 256; x < 768; ++x) px[static_cast<std::size_t>(y) * kSide + x] = 0xFF3060C0u;
    }
    return px;
}

void BM_LayerCopy(benchmark::State& state) {
    auto px = layer();
    for (auto _ : state) {
        gfx::FilterImage img = gfx::filter_image_from_argb(px.data(), kSide, kSide, kSide * 4);
        gfx::filter_image_to_argb(img, px.data(), kSide * 4);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_LayerCopy)->Unit(benchmark::kMillisecond);

void BM_GaussianBlur(benchmark::State& state) {
    auto px = layer();
    auto blur = gfx::make_blur(static_cast<double>(state.range(0)), static_cast<double>(state.range(0)),
                               nullptr, nullptr);
    for (auto _ : state) {
        gfx::FilterImage img = gfx::filter_image_from_argb(px.data(), kSide, kSide, kSide * 4);
        gfx::FilterImage out = gfx::run_image_filter(*blur, img, gfx::FilterSpace{});
        gfx::filter_image_to_argb(out, px.data(), kSide * 4);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(state.iterations() * kSide * kSide);
}
BENCHMARK(BM_GaussianBlur)->Arg(2)->Arg(8)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
