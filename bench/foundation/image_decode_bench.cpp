// Decoding a large JPEG at full size and at a small longest side: the DCT scaling should make
// the small decode several times cheaper.
#include <benchmark/benchmark.h>

#include "foundation/image_codec.h"

namespace {

const std::vector<std::uint8_t>& large_jpeg() {
    static const std::vector<std::uint8_t> bytes = [] {
        ovraqv::DecodedImage img;
        img.width = 4000, img.height = 3000;
        img.pixels.resize(static_cast<std::size_t>(img.width) * img.height * 4);
        for (std::size_t i = 0; i < img.pixels.size(); ++i)
            img.pixels[i] = static_cast<std::uint8_t>((i * 7) ^ (i >> 11));
        std::vector<std::uint8_t> out;
        (void)qv::encode_image(&img, "image/jpeg", 0.85, &out);
        return out;
    }();
    return bytes;
}

void BM_DecodeJpeg(benchmark::State& state) {
    const auto& bytes = large_jpeg();
    for (auto _ : state) {
        ovraqv::DecodedImage out;
        benchmark::DoNotOptimize(
            qv::decode_image(bytes.data(), bytes.size(), static_cast<int>(state.range(0)), &out));
    }
}
BENCHMARK(BM_DecodeJpeg)->Arg(0)->Arg(1000)->Arg(256)->Unit(benchmark::kMillisecond);

}  // namespace
